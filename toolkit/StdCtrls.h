// The labels, buttons and memo that make up most of the window.
#pragma once
#include "toolkit/Controls.h"
#include "toolkit/Strings.h"

// A text; auto-sized to its text, a "\r" starting a second line.
class TLabel : public TControl {
public:
  using TControl::TControl;
  bool AutoSize = true;
  // Lines longer than the label's width break between words; with AutoSize the label then keeps
  // its width and takes the height of the lines.
  bool WordWrap = false;
};

class TButton : public TControl {
public:
  using TControl::TControl;
  TNotifyEvent OnClick;
  // Fires OnClick with the button as sender.
  void Click() {
    if (OnClick) OnClick(this);
  }
};

// A multi-line edit; its Lines are the text.
class TMemo : public TControl {
public:
  explicit TMemo(TComponent* AOwner) : TControl(AOwner) {
    FLines.OnChange = [this] { Changed(); };
  }
  TStrings& Lines() { return FLines; }
  const TStrings& Lines() const { return FLines; }

private:
  TStringList FLines;
};
