// How the network layer lets the window run without knowing the window toolkit.
#pragma once
#include <functional>
#include <thread>

#include "platform/Component.h"

// Keeps the window's thread responsive during blocking socket waits: the HTTP client calls
// Idle after each wait slice in which nothing happened. One instance per application.
class TIdAntiFreeze : public TComponent {
public:
  explicit TIdAntiFreeze(TComponent* AOwner = nullptr);
  ~TIdAntiFreeze() override;
  TIdAntiFreeze(const TIdAntiFreeze&) = delete;
  TIdAntiFreeze& operator=(const TIdAntiFreeze&) = delete;

  // The instance in force, or nullptr.
  static TIdAntiFreeze* Current();
  // Pumps once when active, set and called on the thread that created the instance; then
  // gives up as CheckEnding does.
  void Idle();
  // Raises EIdTransferAbandoned on the owner's thread once OnQueryEnd says the application
  // is ending: no network wait outlives the window, however silent the server.
  void CheckEnding() const;

  bool Active = true;
  unsigned IdleTimeOut = 250;        // milliseconds of a data wait slice
  std::function<void()> OnPump;      // the application's ProcessMessages
  std::function<bool()> OnQueryEnd;  // whether the application has been asked to end

private:
  std::thread::id OwnerThread;
};
