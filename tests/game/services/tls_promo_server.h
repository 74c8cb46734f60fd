#pragma once
// The good promotion over https on 127.0.0.1, with a self-signed certificate made for
// the test (its own CA, for IP 127.0.0.1); caFile() is that certificate as PEM.

#include "tests/support/temp_data.h"

#include <httplib.h>

#include <string>
#include <thread>

namespace brakmoor {

class TlsPromoServer {
public:
    TlsPromoServer();
    ~TlsPromoServer();
    TlsPromoServer(const TlsPromoServer&) = delete;
    TlsPromoServer& operator=(const TlsPromoServer&) = delete;

    std::string Base() const { return "https://127.0.0.1:" + std::to_string(port_) + "/good"; }
    const std::string& caFile() const { return certFile_; }

private:
    TempData folder_;
    std::string certFile_;
    std::string keyFile_;
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
};

}  // namespace brakmoor
