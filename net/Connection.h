// What a request travels on: a plain TCP socket, or a TLS session over one.
#pragma once
#include <cstddef>
#include <string>

// A connected byte stream whose waits pump the window as the socket's do.
class TConnection {
public:
  virtual ~TConnection() = default;
  virtual void SendAll(const std::string& Data) = 0;
  // Waits without limit for data; returns the bytes read, 0 once the peer has closed.
  virtual size_t Receive(void* Buffer, size_t Count) = 0;
};
