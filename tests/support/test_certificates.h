#pragma once

// A certificate authority made for one test run and a server certificate it signed
// for 127.0.0.1 and localhost, so that HTTPS tests run against loopback servers with
// certificate checking on.

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <string>

namespace veltrano::testing {

struct X509Deleter {
  void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

class TestCertificates final {
 public:
  // Authorities of different names: a verifier looks an issuer up by its name.
  explicit TestCertificates(const char* authorityName = "Veltrano Test Authority")
      : authorityKey_(EVP_EC_gen("P-256")),
        authority_(Issue(authorityName, authorityKey_.get(), nullptr, authorityKey_.get(),
                         "critical,CA:TRUE", "critical,keyCertSign,cRLSign", nullptr)),
        serverKey_(EVP_EC_gen("P-256")),
        server_(Issue("localhost", serverKey_.get(), authority_.get(), authorityKey_.get(),
                      "critical,CA:FALSE", "critical,digitalSignature",
                      "IP:127.0.0.1,DNS:localhost")) {}

  // The authority's certificate in PEM form, for the client to trust.
  std::string AuthorityPem() const {
    std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), &BIO_free);
    PEM_write_bio_X509(memory.get(), authority_.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(memory.get(), &data);
    return std::string(data, static_cast<std::size_t>(size));
  }
  X509* AuthorityCertificate() const { return authority_.get(); }
  X509* ServerCertificate() const { return server_.get(); }
  EVP_PKEY* ServerKey() const { return serverKey_.get(); }

 private:
  static std::unique_ptr<X509, X509Deleter> Issue(const char* commonName, EVP_PKEY* subjectKey,
                                                  X509* issuer, EVP_PKEY* issuerKey,
                                                  const char* constraints, const char* keyUsage,
                                                  const char* alternativeNames) {
    std::unique_ptr<X509, X509Deleter> certificate(X509_new());
    X509_set_version(certificate.get(), 2);
    static long serial = 1;
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial++);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 7 * 24 * 3600);
    X509_set_pubkey(certificate.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), issuer ? X509_get_subject_name(issuer) : name);

    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer ? issuer : certificate.get(), certificate.get(), nullptr,
                   nullptr, 0);
    const auto add = [&](int nid, const char* value) {
      if (!value) return;
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(certificate.get(), extension, -1);
      X509_EXTENSION_free(extension);
    };
    add(NID_basic_constraints, constraints);
    add(NID_key_usage, keyUsage);
    add(NID_subject_key_identifier, "hash");
    add(NID_subject_alt_name, alternativeNames);
    X509_sign(certificate.get(), issuerKey, EVP_sha256());
    return certificate;
  }

  std::unique_ptr<EVP_PKEY, KeyDeleter> authorityKey_;
  std::unique_ptr<X509, X509Deleter> authority_;
  std::unique_ptr<EVP_PKEY, KeyDeleter> serverKey_;
  std::unique_ptr<X509, X509Deleter> server_;
};

}  // namespace veltrano::testing
