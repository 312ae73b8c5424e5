// The failures a transfer can end with, so callers can tell network trouble from the rest.
#pragma once
#include <string>

#include "platform/Exception.h"

// The failure kinds of the network layer; handlers catch the base to tell them from other
// failures.
class EIdException : public Exception {
public:
  using Exception::Exception;
};

// A reply whose status is not a success (a redirect included); the message is the status line.
class EIdHTTPProtocolException : public EIdException {
public:
  EIdHTTPProtocolException(int Code, const std::string& StatusLine) : EIdException(StatusLine), ErrorCode(Code) {}
  int ErrorCode;
};

// A failing socket call: the system's error number (WSA number on Windows, errno elsewhere).
class EIdSocketError : public EIdException {
public:
  EIdSocketError(int Error, const std::string& SystemText);
  int LastError;
};

class EIdHostNotFound : public EIdException {
public:
  explicit EIdHostNotFound(const std::string& Host);
};

class EIdConnectTimeout : public EIdException {
public:
  EIdConnectTimeout();
};

// The server sent nothing for the client's ReadTimeout.
class EIdReadTimeout : public EIdException {
public:
  explicit EIdReadTimeout(unsigned TimeoutMs);
};

// The connection closed before the whole body had come: what arrived is not the resource.
class EIdConnectionCut : public EIdException {
public:
  EIdConnectionCut();
};

// The server closed the connection before a complete reply head arrived.
class EIdConnClosedGracefully : public EIdException {
public:
  EIdConnClosedGracefully();
};

// The server's certificate did not verify for its host name: another name, expired, an unknown
// or untrusted issuer, self-signed. Nothing it sent may be used.
class EIdServerNotVerified : public EIdException {
public:
  explicit EIdServerNotVerified(const std::string& Host);
};

// A TLS session could not be set up or broke for another reason than the server's identity.
class EIdTLSFailure : public EIdException {
public:
  EIdTLSFailure(const std::string& Host, const std::string& Reason);
};

// The proxy answered 407: it wants credentials, or refused those of the proxy's address.
class EIdProxyAuthentication : public EIdException {
public:
  EIdProxyAuthentication(const std::string& ProxyName, bool CredentialsSent);
};

// The application is ending: a pending transfer gives up rather than outlive the window.
class EIdTransferAbandoned : public EIdException {
public:
  EIdTransferAbandoned();
};
