// Message, confirmation and password dialogs drawn with FLTK.
#include "toolkit/fltk/FltkDialogs.h"

#include <algorithm>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/Fl_Secret_Input.H>
#include <FL/fl_draw.H>

#include "toolkit/DialogButtons.h"
#include "toolkit/Forms.h"
#include "toolkit/MessageText.h"
#include "toolkit/fltk/FltkStyle.h"

namespace {

constexpr int Margin = 12;
// Button size in pixels, used for both the message boxes and the password dialog.
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 25;
constexpr int ButtonGap = 6;
constexpr int IconSize = 32;
constexpr int TextSize = 12;

// A round sign with a letter: the kind of the message.
class TIconBox : public Fl_Box {
public:
  TIconBox(int X, int Y, TMsgDlgType Type) : Fl_Box(X, Y, IconSize, IconSize), Type(Type) {}
  void draw() override {
    // Both tables are indexed by the message type, so their order follows TMsgDlgType's values.
    // mtCustom never reaches here, because MessageDlg passes no type for it.
    static const char* const letters[] = {"!", "X", "i", "?"};
    static const Fl_Color colours[] = {fl_rgb_color(230, 170, 0), fl_rgb_color(200, 30, 30), fl_rgb_color(30, 90, 200),
                                       fl_rgb_color(30, 90, 200)};
    fl_color(colours[Type]);
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_font(FL_HELVETICA_BOLD, 20);
    fl_draw(letters[Type], x(), y(), w(), h(), FL_ALIGN_CENTER);
  }

private:
  TMsgDlgType Type;
};

class TDialogWindow : public Fl_Double_Window {
public:
  // FLTK's label() keeps only the pointer, so the title is held in Caption for the window's
  // lifetime.
  TDialogWindow(int W, int H, const std::string& Title) : Fl_Double_Window(W, H), Caption(Title) {
    label(Caption.c_str());
    set_modal();
    // The close box only hides the window, which ends Run's loop with Result still mrCancel.
    callback([](Fl_Widget* w, void*) { w->hide(); });
  }

  // Centres the window, shows it and waits until it is closed or the application is ending.
  TModalResult Run() {
    // Closes the group the constructor opened, so later widgets are not added to the dialog.
    end();
    position((Fl::w() - w()) / 2, (Fl::h() - h()) / 2);
    show();
    while (shown() && !Application->Terminated()) Fl::wait();
    // Needed when the loop ended because the application is terminating while the dialog is still
    // shown.
    hide();
    return Result;
  }

  // begin() reopens the window as the current group, so the button lands inside it even after an
  // earlier end().
  void AddButton(int X, int Y, const char* Caption, TModalResult Answer, bool Default) {
    begin();
    Fl_Button* button = Default ? new Fl_Return_Button(X, Y, ButtonWidth, ButtonHeight)
                                : new Fl_Button(X, Y, ButtonWidth, ButtonHeight);
    button->copy_label(Caption);
    button->labelsize(TextSize);
    Answers.push_back({button, Answer});
    // The dialog is passed as user data so the static lambda can reach Answer.
    button->callback([](Fl_Widget* w, void* self) { static_cast<TDialogWindow*>(self)->Answer(w); }, this);
    end();
  }

  // Stays mrCancel unless a button is pressed, which covers the close box and application
  // shutdown.
  TModalResult Result = mrCancel;

private:
  void Answer(Fl_Widget* Button) {
    // Looks up the answer paired with the pressed widget, then hides the window to end Run.
    for (auto& [button, answer] : Answers)
      if (button == Button) Result = answer;
    hide();
  }
  std::string Caption;
  std::vector<std::pair<Fl_Widget*, TModalResult>> Answers;
};

// Room kept free around a box for the caption bar and the edges of the screen.
constexpr int ScreenReserve = 80;

// The text laid out to fit the screen, as one FLTK label.
std::string FittedText(const std::string& Text, int IconWidth) {
  const int screenW = Fl::w(), screenH = Fl::h();
  // fl_height and fl_width measure with the current font, so the dialog's font is set first.
  fl_font(FL_HELVETICA, TextSize);
  // On a 1024-wide screen with an icon (44), the cap is min(512, 1024 - 44 - 24 - 80) = 512.
  const int maxWidth = std::min(MessageTextWidth(screenW), screenW - IconWidth - 2 * Margin - ScreenReserve);
  // Lines that fit beside the margins, one button row and the reserve. On a 768-high screen with a
  // 14-pixel line height, that is 627 / 14 = 44 lines.
  const int maxLines = (screenH - 3 * Margin - ButtonHeight - ScreenReserve) / fl_height();
  const std::vector<std::string> lines = MessageLines(Text, maxWidth, maxLines, [](const std::string& Line) {
    return static_cast<int>(fl_width(Line.data(), static_cast<int>(Line.size())));
  });
  // MessageLines never returns an empty list, since every paragraph pushes a line and at least one
  // line is kept. Each line goes through FlText so "@" shows as itself.
  std::string fitted = FlText(lines.front());
  for (size_t i = 1; i < lines.size(); ++i) fitted += "\n" + FlText(lines[i]);
  return fitted;
}

void MeasureText(const std::string& Text, int& W, int& H) {
  W = 0;
  H = 0;
  fl_font(FL_HELVETICA, TextSize);
  // With W at 0, fl_measure does not wrap, so lines break only at the "\n" that FittedText put in.
  fl_measure(Text.c_str(), W, H, 0);
}

TModalResult RunMessageBox(const std::string& Text, const TMsgDlgType* Type,
                           const std::vector<TDialogButton>& Buttons) {
  // The icon's width includes the gap between icon and text.
  const int iconW = Type ? IconSize + Margin : 0;
  const std::string text = FittedText(Text, iconW);
  int textW, textH;
  MeasureText(text, textW, textH);
  // Buttons with gaps only between them: two buttons take 2 × 81 - 6 = 156 pixels.
  const int buttonsW = static_cast<int>(Buttons.size()) * (ButtonWidth + ButtonGap) - ButtonGap;
  const int width = std::max(iconW + textW, buttonsW) + 2 * Margin;
  const int bodyH = std::max(textH, Type ? IconSize : 0);
  const int height = Margin + bodyH + Margin + ButtonHeight + Margin;

  TDialogWindow window(width, height, Application->Title);
  // Widgets made here join the dialog window as its children, and are removed with it when the
  // function returns.
  if (Type) new TIconBox(Margin, Margin, *Type);
  auto* message = new Fl_Box(Margin + iconW, Margin, textW, bodyH);
  message->copy_label(text.c_str());
  message->labelsize(TextSize);
  // Beside an icon the text is centred vertically; without one it starts at the top.
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | (Type ? 0 : FL_ALIGN_TOP));
  // The row of buttons is centred under the body.
  int x = (width - buttonsW) / 2;
  for (const TDialogButton& button : Buttons) {
    window.AddButton(x, height - Margin - ButtonHeight, button.Caption, button.Result, button.Default);
    x += ButtonWidth + ButtonGap;
  }
  return window.Run();
}

}  // namespace

void TFltkDialogs::ShowMessage(const std::string& Text) { RunMessageBox(Text, nullptr, DialogButtons({mbOK})); }

void TFltkDialogs::ShowError(const std::string& Text) {
  const TMsgDlgType type = mtError;
  RunMessageBox(Text, &type, DialogButtons({mbOK}));
}

TModalResult TFltkDialogs::MessageDlg(const std::string& Text, TMsgDlgType Type, const TMsgDlgButtons& Buttons) {
  // mtCustom shows no icon.
  return RunMessageBox(Text, Type == mtCustom ? nullptr : &Type, DialogButtons(Buttons));
}

bool TFltkDialogs::InputPassword(const std::string& Title, const std::string& Prompt, std::string& Value) {
  const int width = 300, height = 110;
  TDialogWindow window(width, height, Title.empty() ? Application->Title : Title);
  auto* prompt = new Fl_Box(Margin, 8, width - 2 * Margin, 20);
  prompt->copy_label(FlText(Prompt).c_str());
  prompt->labelsize(TextSize);
  prompt->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
  auto* input = new Fl_Secret_Input(Margin, 30, width - 2 * Margin, 24);
  input->textsize(TextSize);
  input->value(Value.c_str());
  // OK and Cancel sit at the right edge, with Cancel last.
  const int buttonsX = width - Margin - 2 * ButtonWidth - ButtonGap;
  window.AddButton(buttonsX, height - Margin - ButtonHeight, "OK", mrOk, true);
  window.AddButton(buttonsX + ButtonWidth + ButtonGap, height - Margin - ButtonHeight, "Cancel", mrCancel, false);
  // Value is left as it was when the dialog is cancelled or closed.
  if (window.Run() != mrOk) return false;
  // Read before the window, and the input inside it, go away at the end of the function.
  Value = input->value();
  return true;
}
