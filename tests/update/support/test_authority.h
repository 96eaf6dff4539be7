// A certificate for 127.0.0.1 made at test time with the openssl program, in a temporary folder
// that goes with the object: the test's HTTPS server presents it, and the test's transport
// trusts it, and nothing else does.
#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>

namespace vok::testing {

class TestAuthority {
  public:
    // Makes the certificate; valid() says whether it worked.
    TestAuthority();
    bool valid() const { return !certificate_.isNull() && !key_.isNull(); }

    const QSslCertificate& certificate() const { return certificate_; }
    QSslConfiguration server_configuration() const;

  private:
    QTemporaryDir folder_;
    QSslCertificate certificate_;
    QSslKey key_;
};

}  // namespace vok::testing
