// TLS on GnuTLS, Debian's maintained TLS library that its own HTTP stack (libcurl-gnutls, apt)
// uses; it reads the system's CA store and checks the host name within the handshake.
#include "net/TlsSession.h"

#include <gnutls/gnutls.h>
#include <gnutls/x509.h>

#include <cerrno>
#include <exception>
#include <utility>

#include "net/IdException.h"

namespace {

// TLS 1.2 and 1.3 only, with the library's default ciphers for them.
constexpr char Priorities[] = "NORMAL:-VERS-ALL:+VERS-TLS1.3:+VERS-TLS1.2";

bool IsAddressLiteral(const std::string& Host) {
  return Host.find_first_not_of("0123456789.") == std::string::npos || Host.find(':') != std::string::npos;
}

}  // namespace

struct TTlsSession::TState {
  TConnection& Transport;
  std::string Host;
  gnutls_certificate_credentials_t Credentials = nullptr;
  gnutls_session_t Session = nullptr;
  // A failure of the transport (a socket error, the application ending) met inside GnuTLS,
  // raised again once GnuTLS has returned.
  std::exception_ptr TransportFailure;

  TState(TConnection& Transport, std::string Host) : Transport(Transport), Host(std::move(Host)) {}

  ~TState() {
    if (Session) gnutls_deinit(Session);
    if (Credentials) gnutls_certificate_free_credentials(Credentials);
  }

  // Raises for a negative GnuTLS result: the transport's own failure first, since it caused it.
  void Check(int Result) {
    if (Result >= 0) return;
    if (TransportFailure) std::rethrow_exception(std::exchange(TransportFailure, nullptr));
    if (Result == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR || Result == GNUTLS_E_CERTIFICATE_ERROR)
      throw EIdServerNotVerified(Host);
    throw EIdTLSFailure(Host, gnutls_strerror(Result));
  }

  static ssize_t Push(gnutls_transport_ptr_t Self, const void* Data, size_t Count) {
    auto* state = static_cast<TState*>(Self);
    try {
      state->Transport.SendAll(std::string(static_cast<const char*>(Data), Count));
      return static_cast<ssize_t>(Count);
    } catch (...) {
      state->TransportFailure = std::current_exception();
      gnutls_transport_set_errno(state->Session, EIO);
      return -1;
    }
  }

  static ssize_t Pull(gnutls_transport_ptr_t Self, void* Buffer, size_t Count) {
    auto* state = static_cast<TState*>(Self);
    try {
      return static_cast<ssize_t>(state->Transport.Receive(Buffer, Count));
    } catch (...) {
      state->TransportFailure = std::current_exception();
      gnutls_transport_set_errno(state->Session, EIO);
      return -1;
    }
  }
};

TTlsSession::TTlsSession(TConnection& Transport, const std::string& Host, const std::string& RootCertFile)
    : State(std::make_unique<TState>(Transport, Host)) {
  TState& s = *State;
  s.Check(gnutls_certificate_allocate_credentials(&s.Credentials));
  if (gnutls_certificate_set_x509_system_trust(s.Credentials) < 0 && RootCertFile.empty())
    throw EIdTLSFailure(Host, "magasin de certificats du système illisible");
  if (!RootCertFile.empty() &&
      gnutls_certificate_set_x509_trust_file(s.Credentials, RootCertFile.c_str(), GNUTLS_X509_FMT_PEM) <= 0)
    throw EIdTLSFailure(Host, "certificat racine illisible : " + RootCertFile);
  s.Check(gnutls_init(&s.Session, GNUTLS_CLIENT));
  s.Check(gnutls_priority_set_direct(s.Session, Priorities, nullptr));
  s.Check(gnutls_credentials_set(s.Session, GNUTLS_CRD_CERTIFICATE, s.Credentials));
  // A name is sent for the server to choose its certificate; an address literal may not be.
  if (!IsAddressLiteral(Host)) s.Check(gnutls_server_name_set(s.Session, GNUTLS_NAME_DNS, Host.data(), Host.size()));
  gnutls_session_set_verify_cert(s.Session, Host.c_str(), 0);
  gnutls_transport_set_ptr(s.Session, &s);
  gnutls_transport_set_push_function(s.Session, &TState::Push);
  gnutls_transport_set_pull_function(s.Session, &TState::Pull);
  int result;
  do {
    result = gnutls_handshake(s.Session);
  } while (result < 0 && !s.TransportFailure && gnutls_error_is_fatal(result) == 0);
  s.Check(result);
}

TTlsSession::~TTlsSession() = default;

void TTlsSession::SendAll(const std::string& Data) {
  size_t sent = 0;
  while (sent < Data.size()) {
    const ssize_t written = gnutls_record_send(State->Session, Data.data() + sent, Data.size() - sent);
    if (written == GNUTLS_E_AGAIN || written == GNUTLS_E_INTERRUPTED) continue;
    State->Check(static_cast<int>(written));
    sent += static_cast<size_t>(written);
  }
}

size_t TTlsSession::Receive(void* Buffer, size_t Count) {
  for (;;) {
    const ssize_t read = gnutls_record_recv(State->Session, Buffer, Count);
    if (read >= 0) return static_cast<size_t>(read);
    // A server that closes without a TLS farewell has closed all the same: the body's framing
    // tells a complete reply from a cut one.
    if (read == GNUTLS_E_PREMATURE_TERMINATION && !State->TransportFailure) return 0;
    if (read == GNUTLS_E_AGAIN || read == GNUTLS_E_INTERRUPTED) continue;
    State->Check(static_cast<int>(read));
  }
}
