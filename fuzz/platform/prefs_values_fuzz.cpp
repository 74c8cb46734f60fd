// Preference values and store files. First byte even: the rest is a script of store
// operations (sets of every type with arbitrary keys and bytes, deletes, wipes, saves,
// restarts) checked against a plain model after every save and restart. First byte
// odd: the rest is written as the store file, which must then open without a crash
// and leave a sound store behind.
#include "engine/core/log.h"
#include "engine/platform/store/prefs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

using brakmoor::Prefs;
using brakmoor::PrefType;
using brakmoor::StoreState;

void Require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz_prefs_values: %s\n", what);
    std::abort();
}

// Fields that do not belong to the type keep their defaults, so the generated comparison works for
// all three types. Floats are held as bits, which tells 0.0 from -0.0.
struct Value {
    PrefType type;
    int intValue = 0;
    uint32_t floatBits = 0;
    std::string text;
    bool operator==(const Value&) const = default;
};
using Model = std::map<std::string, Value>;

// tmpfs when there is one: every Save is an fsync. Removed when the process ends.
class FuzzDirectory {
public:
    FuzzDirectory() {
        const std::string base =
            std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
        path_ = base + "/brakmoor-fuzz-XXXXXX";
        // mkdtemp writes the final name over the X's in path_ itself, so path_ is right only after
        // this call.
        if (!mkdtemp(path_.data())) std::abort();
        brakmoor::Log::SetEchoToStderr(false);
    }
    ~FuzzDirectory() {
        // Takes a failed removal as an error code instead of an exception, which must not leave a
        // destructor.
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

const std::string& Directory() {
    // Made on the first call and shared by every later input, so ClearDirectory must run before
    // each one.
    static const FuzzDirectory directory;
    return directory.path();
}

void ClearDirectory() {
    for (const auto& entry : std::filesystem::directory_iterator(Directory())) std::filesystem::remove_all(entry.path());
}

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool empty() const { return position_ >= size_; }
    // Past the end it yields 0 rather than failing, so a script cut short still finishes its last
    // operation.
    uint8_t Byte() { return empty() ? 0 : data_[position_++]; }
    uint32_t Word() {
        uint32_t value = 0;
        // High byte first: 00 00 01 02 gives 258. With only 01 left, the missing bytes count as
        // zeros and the result is 16777216.
        for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
        return value;
    }
    std::string Bytes() {
        const std::size_t length = std::min<std::size_t>(Byte(), size_ - std::min(position_, size_));
        std::string bytes(reinterpret_cast<const char*>(data_ + position_), length);
        position_ += length;
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

std::string Key(Reader& reader) {
    static const char* const kKeys[] = {"com.brakmoor.game.PlayerLevel", "com.brakmoor.game.PlayerCredit", "isFirstTime",
                                        "PlayerName", "k", "K", ""};
    const uint8_t pick = reader.Byte();
    // Values below 200 choose among the seven fixed keys, so 199 gives 199 % 7 = 3, PlayerName.
    // Keys repeat often that way, and sets, type changes and deletes meet on the same one; the
    // other values take a key from the input's own bytes.
    if (pick < 200) return kKeys[pick % std::size(kKeys)];
    return reader.Bytes();
}

Model Contents(const Prefs& prefs) {
    Model model;
    for (const std::string& key : prefs.SortedKeys()) {
        Value value{*prefs.TypeOf(key)};
        switch (value.type) {
            case PrefType::Int: value.intValue = prefs.GetInt(key); break;
            case PrefType::Float: {
                const float f = prefs.GetFloat(key);
                std::memcpy(&value.floatBits, &f, sizeof f);
                break;
            }
            case PrefType::Text: value.text = prefs.GetString(key); break;
        }
        model[key] = value;
    }
    return model;
}

void RunScript(Reader& reader, const std::string& path) {
    Prefs prefs(path);
    // memory follows each change as the store in use should show it; saved is its copy at the last
    // Save, which a restart should bring back. Both start empty, matching the cleared directory.
    Model memory, saved;
    // The step limit bounds the time one input can take, as an operation may save to disk.
    for (int step = 0; step < 64 && !reader.empty(); ++step) {
        const uint8_t op = reader.Byte() % 8;
        if (op <= 2) {
            const std::string key = Key(reader);
            Value value{op == 0 ? PrefType::Int : op == 1 ? PrefType::Float : PrefType::Text};
            if (op == 0) {
                value.intValue = static_cast<int>(reader.Word());
                prefs.SetInt(key, value.intValue);
            } else if (op == 1) {
                value.floatBits = reader.Word();
                float f;
                std::memcpy(&f, &value.floatBits, sizeof f);
                prefs.SetFloat(key, f);
                // The continue skips the model update below, so the key keeps its earlier value or
                // stays absent.
                if (std::isnan(f)) continue;  // refused by the store
            } else {
                value.text = reader.Bytes();
                prefs.SetString(key, value.text);
            }
            memory[key] = value;
        } else if (op == 3) {
            const std::string key = Key(reader);
            prefs.DeleteKey(key);
            memory.erase(key);
        } else if (op == 4) {
            prefs.DeleteAll();
            memory.clear();
        } else if (op == 5) {
            Require(prefs.Save(), "Save failed");
            saved = memory;
            // A second store opened on the same path shows what reached the file, while prefs
            // stays open with its own state.
            Require(Contents(Prefs(path)) == saved, "a restart does not show the saved values");
        } else if (op == 6) {
            prefs.Open(path);  // a restart: unsaved changes are gone
            memory = saved;
            Require(Contents(prefs) == saved, "reopening lost or invented values");
        } else {
            Require(Contents(prefs) == memory, "memory differs from the model");
        }
    }
    // Saves whatever the script left unsaved, so even a script without a save operation is checked
    // across a restart.
    Require(prefs.Save(), "the final Save failed");
    Prefs restarted(path);
    Require(restarted.report().state == StoreState::Ok, "the saved store does not reopen cleanly");
    Require(Contents(restarted) == memory, "the saved store differs from the model");
}

void OpenDamaged(const uint8_t* data, size_t size, const std::string& path) {
    {
        // The inner block closes the stream, which flushes the bytes before Prefs opens the file.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    Prefs prefs(path);
    const StoreState state = prefs.report().state;
    Require(state == StoreState::Ok || state == StoreState::Damaged, "a file in place reads as missing or unreadable");
    Require(prefs.hasFile(), "no usable store after opening");
    Require(prefs.CheckIntegrity().state == StoreState::Ok, "the store in use fails the integrity check");
    // A good report is not enough: the store must still take a new value and show it to a second
    // store opened on the file.
    prefs.SetString("after", "damage");
    Require(prefs.Save(), "cannot save after opening");
    Require(Prefs(path).GetString("after") == "damage", "the save after opening is lost");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Without a first byte there is no mode to choose.
    if (size == 0) return 0;
    ClearDirectory();
    const std::string path = Directory() + "/" + Prefs::kFileName;
    if (data[0] & 1) {
        OpenDamaged(data + 1, size - 1, path);
    } else {
        Reader reader(data + 1, size - 1);
        RunScript(reader, path);
    }
    return 0;
}
