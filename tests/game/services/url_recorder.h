#pragma once
// Stands a recording xdg-open first on PATH for one test: the app's URL opener starts it
// directly (no shell between), and it appends each address it gets to a file.

#include "tests/support/temp_data.h"

#include <string>
#include <vector>

namespace brakmoor {

class UrlRecorder {
public:
    UrlRecorder();
    ~UrlRecorder();
    UrlRecorder(const UrlRecorder&) = delete;
    UrlRecorder& operator=(const UrlRecorder&) = delete;

    // Waits for the openers started so far to end; the addresses they got, sorted.
    std::vector<std::string> Wait() const;

private:
    TempData folder_;
    std::string record_;
    std::string previousPath_;
};

}  // namespace brakmoor
