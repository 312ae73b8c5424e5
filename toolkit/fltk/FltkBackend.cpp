// Forms as FLTK windows: outer sizes, positions, and the event loop.
#include <map>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Tooltip.H>

#include "toolkit/Backend.h"
#include "toolkit/Forms.h"
#include "toolkit/fltk/FltkDialogs.h"
#include "toolkit/fltk/FltkPeers.h"
#include "toolkit/fltk/FltkStyle.h"

namespace {

// The outer size of a form includes a frame and a caption bar; FLTK sizes the client area.
constexpr int FrameWidth = 4;
// Height of the caption bar, in pixels, taken off the form's outer height.
constexpr int CaptionHeight = 19;

class TFormWindow : public Fl_Double_Window {
public:
  // The client area is the outer size minus two frames, and the caption bar for the height. A 400
  // by 300 form gets a 392 by 273 client area.
  explicit TFormWindow(TForm& Form)
      : Fl_Double_Window(Form.Width() - 2 * FrameWidth, Form.Height() - 2 * FrameWidth - CaptionHeight) {
    // A new FLTK group becomes the current group. Ending it here keeps widgets made later from
    // being added to it unless RealiseControl opens it on purpose.
    end();
    // A sizeable border, as a form has by default; the controls keep their places.
    size_range(1, 1);
    // The form pointer travels as the callback's user data, and Closing casts it back.
    callback(Closing, &Form);
  }

private:
  // The close box closes the form; Escape does not.
  static void Closing(Fl_Widget*, void* Form) {
    // FLTK reports Escape as a shortcut event to the window's callback, the same callback the
    // close box uses.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    static_cast<TForm*>(Form)->Close();
  }
};

class TFormPeer : public IControlPeer {
public:
  TFormPeer(TForm& Form, TFormWindow& Window) : Form(Form), Window(Window) {}
  // Copies the form's caption and colour to the window; copy_label keeps its own copy of the text.
  void Changed() override {
    Window.copy_label(Form.Caption().c_str());
    Window.color(FlColor(Form.Color));
    Window.redraw();
  }
  TRealisedControl Realised() const override {
    // A form has no index among siblings and no label font, so -1, "-" and 0 fill those fields.
    return {-1, Window.x(), Window.y(), Window.w(), Window.h(), Window.visible() != 0, "-", 0};
  }

private:
  TForm& Form;
  TFormWindow& Window;
};

class TFltkBackend : public IBackend {
public:
  // Sets FLTK's global look once, before any window exists.
  TFltkBackend() {
    Fl::scheme("gtk+");
    Fl::background(240, 240, 240);
    Fl::visible_focus(1);
    Fl_Tooltip::enable(1);
  }

  IDialogs& NativeDialogs() override { return Dialogs; }

  void Show(TForm& Form) override {
    TFormWindow& window = Realise(Form);
    if (Form.Position == poDesigned) {
      // FLTK places the client area, so the designed outer position is shifted by the frame and
      // the caption bar.
      window.position(Form.Left() + FrameWidth, Form.Top() + FrameWidth + CaptionHeight);
    } else {
      // The outer size is centred on the screen, then shifted to the client area. With a 1920-wide
      // screen and a 400-wide form, x is (1520)/2 + 4 = 764.
      window.position((Fl::w() - Form.Width()) / 2 + FrameWidth,
                      (Fl::h() - Form.Height()) / 2 + FrameWidth + CaptionHeight);
    }
    window.show();
    LogRealisedForm(Form);
  }

  // A form that was never shown has no window, and then nothing happens.
  void Hide(TForm& Form) override {
    auto found = Windows.find(&Form);
    if (found != Windows.end()) found->second->hide();
  }

  void ProcessMessages() override { Fl::check(); }

  void Run() override {
    // Fl::wait returns 0 once no window is shown, so the loop also ends when every form is hidden.
    while (!Application->Terminated() && Fl::wait() > 0) {
    }
  }

private:
  TFormWindow& Realise(TForm& Form) {
    // operator[] inserts an empty pointer on first use. Each form therefore gets its window once,
    // and later calls reuse it.
    auto& window = Windows[&Form];
    if (window) return *window;
    window = std::make_unique<TFormWindow>(Form);
    // Controls are created in tab order, so their order among the window's children, which
    // Realised reports, follows the tab order.
    for (TControl* control : InTabOrder(Form.Controls())) RealiseControl(*control, *window);
    Form.SetPeer(std::make_unique<TFormPeer>(Form, *window));
    // One Changed call puts the caption and colour on the new window before it is shown.
    Form.Peer()->Changed();
    return *window;
  }

  TFltkDialogs Dialogs;
  std::map<TForm*, std::unique_ptr<TFormWindow>> Windows;
};

}  // namespace

std::unique_ptr<IBackend> CreatePlatformBackend() { return std::make_unique<TFltkBackend>(); }
