// The TCP connection a request travels on, with bounded connect and pumped waits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/Connection.h"
#include "net/SocketApi.h"

// A connected TCP stream socket over Winsock 2 or BSD sockets. Every wait is cut into slices
// after which the anti-freeze component may pump window messages.
class TSocket : public TConnection {
public:
  // Looks Host up (IPv4) and connects within TimeoutMs; raises the EIdException kinds.
  TSocket(const std::string& Host, uint16_t Port, unsigned TimeoutMs);
  ~TSocket() override;
  TSocket(const TSocket&) = delete;
  TSocket& operator=(const TSocket&) = delete;

  void SendAll(const std::string& Data) override;
  size_t Receive(void* Buffer, size_t Count) override;

  // Milliseconds a Receive waits for the first byte before raising EIdReadTimeout; 0: for ever.
  unsigned ReadTimeoutMs = 0;

private:
  SocketHandle Handle;
};
