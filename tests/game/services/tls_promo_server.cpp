/*
 * Writes a fresh key and a self-signed certificate to a temporary folder, then serves one
 * promotion and its picture over https from a background thread. The order in the constructor
 * matters: the files exist before the server loads them, and the routes and port are set before
 * the thread starts listening. A failed step throws, so a test does not go on with a half-made
 * server.
 */
#include "tests/game/services/tls_promo_server.h"

#include "tests/game/services/promo_server.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace brakmoor {
namespace {

// The certificate is passed as both issuer and subject because it signs itself. X509_add_ext
// stores a copy, so the extension made here is freed afterwards.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension) throw std::runtime_error("cannot make a certificate extension");
    X509_add_ext(cert, extension, -1);
    X509_EXTENSION_free(extension);
}

void WriteSelfSigned(const std::string& certFile, const std::string& keyFile) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("cannot make a key");
    // The version field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago, which allows for small clock differences, until an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("brakmoor test"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(cert, NID_ext_key_usage, "serverAuth");
    // Clients connect by address, so the name check needs an IP entry; the common name would not
    // match.
    AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    // The signature covers all the fields above, so it must come last.
    X509_sign(cert, key, EVP_sha256());
    FILE* certOut = std::fopen(certFile.c_str(), "w");
    FILE* keyOut = std::fopen(keyFile.c_str(), "w");
    if (!certOut || !keyOut) throw std::runtime_error("cannot write the certificate");
    PEM_write_X509(certOut, cert);
    PEM_write_PrivateKey(keyOut, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(certOut);
    std::fclose(keyOut);
    X509_free(cert);
    EVP_PKEY_free(key);
}

}  // namespace

TlsPromoServer::TlsPromoServer() {
    certFile_ = folder_.File("cert.pem");
    keyFile_ = folder_.File("key.pem");
    WriteSelfSigned(certFile_, keyFile_);
    server_ = std::make_unique<httplib::SSLServer>(certFile_.c_str(), keyFile_.c_str());
    if (!server_->is_valid()) throw std::runtime_error("the https test server did not start");
    // One request per connection, so no idle connection holds up stop().
    server_->set_keep_alive_max_count(1);
    server_->Get(R"(/good/api/v1/getpromo/([A-Za-z0-9._-]+))", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(PromoServer::GoodBody(), "application/json");
    });
    server_->Get("/good/upload/game.png", [png = PromoServer::PngBytes(64, 32)](const httplib::Request&, httplib::Response& response) {
        response.set_content(png, "image/png");
    });
    // The system picks a free port. It is known before the thread starts, so Base() is right once
    // construction ends.
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("cannot bind the https test server");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    for (int i = 0; i < 2000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsPromoServer::~TlsPromoServer() {
    // Stopping makes the listening call return; without it the join would wait forever.
    server_->stop();
    thread_.join();
}

}  // namespace brakmoor
