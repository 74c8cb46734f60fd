#pragma once
// A shared library the game can do without, opened on a worker thread so that mapping
// and relocating it and everything it pulls in stays off the path to the first frame.
// A setup step (symbol look-ups, the library's own init) runs on the worker too. A
// library that does not open is logged once, on the thread that first sees it, and
// stays absent: the caller goes on without that service. The game holds every load
// until its first frame is on screen, so none competes with the start (HoldLoads).

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace brakmoor {

class OptionalLibrary {
public:
    enum class State { Idle, Loading, Ready, Failed };
    // Resolves the symbols the caller needs from the open handle; an error text when
    // one is missing or the library's init fails, empty when all is well.
    using Setup = std::function<std::string(void* handle)>;

    // name: the soname to open; service: what goes missing without it, for the log.
    OptionalLibrary(std::string name, std::string service, Setup setup);
    ~OptionalLibrary();  // waits for a load still running; the library stays mapped
    OptionalLibrary(const OptionalLibrary&) = delete;
    OptionalLibrary& operator=(const OptionalLibrary&) = delete;

    // While held, loads asked for wait in a queue (their state reads Loading) and
    // ReleaseLoads starts them; Wait() on a queued library starts that one at once.
    // Game thread only, like StartLoading and Wait.
    static void HoldLoads();
    static void ReleaseLoads();
    // Shutdown, before main returns: waits for every load still running and drops the
    // queued ones, so no worker is inside a library's constructors while exit() runs the
    // handlers and static destructors. Game thread only.
    static void FinishLoads();

    // Starts the worker once (or queues it while loads are held); later calls do nothing.
    void StartLoading();
    // Where the load is, without waiting; the first sight of a failure logs it.
    State Poll();
    // Starts the load if needed and waits for it; true when the library is ready.
    bool Wait();

    // For a Setup: looks one function up into its slot; the first one missing is named in missing.
    template <typename Function>
    static void Find(void* handle, const char* symbol, Function& slot, std::string& missing) {
        slot = reinterpret_cast<Function>(LookUp(handle, symbol));
        if (!slot && missing.empty()) missing = std::string("no ") + symbol + " in it";
    }

    const std::string& name() const { return name_; }
    // Why it failed (empty before that).
    const std::string& error() const { return error_; }

private:
    static void* LookUp(void* handle, const char* symbol);
    void Begin();  // starts the worker
    void Load();

    std::string name_;
    std::string service_;
    Setup setup_;
    std::string error_;  // written by the worker before it publishes Failed
    std::atomic<State> state_{State::Idle};
    std::atomic<bool> reported_{false};
    std::thread worker_;
};

}  // namespace brakmoor
