// The single pump that keeps the window alive while a transfer blocks.
#include "net/IdAntiFreeze.h"

#include "net/IdException.h"

namespace {
// Set by the constructor and cleared by the destructor; a second constructor throws before taking
// it, so Current keeps answering the first.
TIdAntiFreeze* Instance = nullptr;
}

TIdAntiFreeze::TIdAntiFreeze(TComponent* AOwner) : TComponent(AOwner), OwnerThread(std::this_thread::get_id()) {
  if (Instance) throw Exception("Un seul TIdAntiFreeze peut exister par application.");
  Instance = this;
}

TIdAntiFreeze::~TIdAntiFreeze() { Instance = nullptr; }

TIdAntiFreeze* TIdAntiFreeze::Current() { return Instance; }

void TIdAntiFreeze::Idle() {
  if (Active && OnPump && std::this_thread::get_id() == OwnerThread) OnPump();
  // Runs even when inactive or without OnPump, so the ending is still heard.
  CheckEnding();
}

void TIdAntiFreeze::CheckEnding() const {
  if (OnQueryEnd && std::this_thread::get_id() == OwnerThread && OnQueryEnd()) throw EIdTransferAbandoned();
}
