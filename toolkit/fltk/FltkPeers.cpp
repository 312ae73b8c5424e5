// Each kind of control as an FLTK widget that follows the control's state.
#include "toolkit/fltk/FltkPeers.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Multiline_Output.H>
#include <FL/Fl_Progress.H>
#include <FL/fl_draw.H>

#include "toolkit/Buttons.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/UiLog.h"
#include "toolkit/fltk/FltkStyle.h"

namespace {

// Follows the state every control shares, then what its kind adds.
class TWidgetPeer : public IControlPeer {
public:
  // Label font, size and colour are set only here; Changed does not apply them again.
  TWidgetPeer(TControl& Control, Fl_Widget* Widget) : Control(Control), Widget(Widget) {
    Widget->labelfont(FlFont(Control.Font));
    Widget->labelsize(FlFontSize(Control.Font));
    Widget->labelcolor(FlColor(Control.Font.Color));
  }

  void Changed() override {
    // SyncKind can change the control itself, as a label's SetBounds does, which may lead back
    // here. The flag turns that nested call into nothing.
    if (Syncing) return;
    Syncing = true;
    // Runs before the resize, so bounds a label gives itself are applied in the same pass.
    SyncKind();
    Widget->resize(Control.Left(), Control.Top(), Control.Width(), Control.Height());
    Control.Enabled() ? Widget->activate() : Widget->deactivate();
    Control.Visible() ? Widget->show() : Widget->hide();
    Widget->copy_tooltip(Control.ShowHint && !Control.Hint().empty() ? Control.Hint().c_str() : nullptr);
    // The parent repaints too, so an area the widget left after moving or hiding is cleared.
    if (Widget->parent()) Widget->parent()->redraw();
    Syncing = false;
  }

  TRealisedControl Realised() const override {
    // The widget's index among its parent's children, which follows the tab order that controls
    // are realised in.
    return {Widget->parent() ? Widget->parent()->find(Widget) : 0,
            Widget->x(),
            Widget->y(),
            Widget->w(),
            Widget->h(),
            Widget->visible() != 0,
            Fl::get_font_name(Widget->labelfont()),
            Widget->labelsize()};
  }

protected:
  // Images use this base peer as it is, with nothing kind-specific to sync.
  virtual void SyncKind() {}
  TControl& Control;
  Fl_Widget* Widget;

private:
  bool Syncing = false;
};

class TLabelPeer : public TWidgetPeer {
public:
  TLabelPeer(TLabel& Label, Fl_Box* Box) : TWidgetPeer(Label, Box), Label(Label) {
    Box->box(FL_NO_BOX);
    Box->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE);
  }

private:
  void SyncKind() override {
    std::string text = FlText(Label.Caption());
    Widget->copy_label(text.c_str());
    Widget->align(FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | (Label.WordWrap ? FL_ALIGN_WRAP : 0));
    if (!Label.AutoSize) return;
    // A width given to fl_measure is the one it wraps at.
    int w = Label.WordWrap ? Label.Width() : 0, h = 0;
    fl_font(Widget->labelfont(), Widget->labelsize());
    fl_measure(text.c_str(), w, h, 0);
    // With WordWrap the label keeps its own width and takes only the measured height.
    if (Label.WordWrap) w = Label.Width();
    // An empty caption leaves the label's size unchanged.
    Label.SetBounds(Label.Left(), Label.Top(), text.empty() ? Label.Width() : w, text.empty() ? Label.Height() : h);
  }
  TLabel& Label;
};

class TImageBox : public Fl_Box {
public:
  TImageBox(TImage& Image) : Fl_Box(0, 0, 0, 0), Image(Image) {}
  void draw() override {
    if (Image.Picture.Empty()) return;
    // The FLTK image is built at the first draw with a picture and reused after that.
    if (!Picture) Picture = FlImage(Image.Picture, Image.Transparent);
    // Clips to the box so a larger picture does not draw past it.
    fl_push_clip(x(), y(), w(), h());
    Picture->draw(x(), y());
    fl_pop_clip();
  }

private:
  TImage& Image;
  std::unique_ptr<Fl_RGB_Image> Picture;
};

class TProgressPeer : public TWidgetPeer {
public:
  TProgressPeer(TProgressBar& Bar, Fl_Progress* Progress) : TWidgetPeer(Bar, Progress), Bar(Bar), Progress(Progress) {
    Progress->color(FL_WHITE);
    Progress->selection_color(fl_rgb_color(6, 176, 37));
  }

private:
  void SyncKind() override {
    // An empty range shows an empty bar.
    const bool empty = Bar.Max() <= Bar.Min();
    Progress->minimum(0);
    Progress->maximum(empty ? 1.0f : static_cast<float>(Bar.Max() - Bar.Min()));
    Progress->value(empty ? 0.0f : static_cast<float>(Bar.Position() - Bar.Min()));
  }
  TProgressBar& Bar;
  Fl_Progress* Progress;
};

// An exception from OnClick is handed to the application here instead of leaving through FLTK's
// callback.
void ClickButton(Fl_Widget*, void* Button) {
  try {
    static_cast<TButton*>(Button)->Click();
  } catch (const std::exception& e) {
    Application->HandleException(e);
  }
}

class TButtonPeer : public TWidgetPeer {
public:
  TButtonPeer(TButton& Button, Fl_Button* Widget) : TWidgetPeer(Button, Widget) {
    // The callback's user data is the TButton, which ClickButton casts back.
    Widget->callback(ClickButton, &Button);
    Widget->visible_focus(1);
    if (auto* bitBtn = dynamic_cast<TBitBtn*>(&Button)) AttachGlyph(*bitBtn, *Widget);
  }

private:
  void SyncKind() override { Widget->copy_label(FlText(Control.Caption()).c_str()); }

  // The glyph is a strip of NumGlyphs equal columns: the first is the normal look, the second the
  // disabled one. A 32-wide strip of two glyphs gives two 16-wide images.
  void AttachGlyph(TBitBtn& Button, Fl_Button& Widget) {
    if (Button.Glyph.Empty()) return;
    const int count = Button.NumGlyphs > 1 ? Button.NumGlyphs : 1;
    const int width = Button.Glyph.Width() / count;
    Normal = FlImage(Button.Glyph.Columns(0, width), true);
    // The widget only points at the images, so the peer keeps them alive in Normal and Disabled.
    Widget.image(Normal.get());
    if (count > 1) {
      Disabled = FlImage(Button.Glyph.Columns(width, width), true);
      Widget.deimage(Disabled.get());
    }
    Widget.align(FL_ALIGN_CENTER | FL_ALIGN_IMAGE_NEXT_TO_TEXT);
  }
  std::unique_ptr<Fl_RGB_Image> Normal;
  std::unique_ptr<Fl_RGB_Image> Disabled;
};

class TMemoPeer : public TWidgetPeer {
public:
  TMemoPeer(TMemo& Memo, Fl_Multiline_Output* Output) : TWidgetPeer(Memo, Output), Memo(Memo), Output(Output) {
    Output->textfont(FlFont(Memo.Font));
    Output->textsize(FlFontSize(Memo.Font));
  }

private:
  void SyncKind() override {
    std::string text;
    // Lines are joined with "\n" and no trailing break.
    for (int i = 0; i < Memo.Lines().Count(); ++i) text += (i ? "\n" : "") + Memo.Lines()[i];
    // Each sync logs the memo's line count for tests.
    UiLog::Write("shown", Memo.Name, std::to_string(Memo.Lines().Count()) + " lines");
    Output->value(text.c_str());
  }
  TMemo& Memo;
  Fl_Multiline_Output* Output;
};

// Only these kinds get a widget and peer; any other control gets nothing.
std::unique_ptr<IControlPeer> CreatePeer(TControl& Control) {
  if (auto* label = dynamic_cast<TLabel*>(&Control))
    return std::make_unique<TLabelPeer>(*label, new Fl_Box(0, 0, 0, 0));
  if (auto* image = dynamic_cast<TImage*>(&Control))
    return std::make_unique<TWidgetPeer>(*image, new TImageBox(*image));
  if (auto* bar = dynamic_cast<TProgressBar*>(&Control))
    return std::make_unique<TProgressPeer>(*bar, new Fl_Progress(0, 0, 0, 0));
  if (auto* button = dynamic_cast<TButton*>(&Control))
    return std::make_unique<TButtonPeer>(*button, new Fl_Button(0, 0, 0, 0));
  if (auto* memo = dynamic_cast<TMemo*>(&Control))
    return std::make_unique<TMemoPeer>(*memo, new Fl_Multiline_Output(0, 0, 0, 0));
  return nullptr;
}

}  // namespace

void RealiseControl(TControl& Control, Fl_Group& Parent) {
  // The widget is created while Parent is the current group, so it becomes Parent's child.
  Parent.begin();
  std::unique_ptr<IControlPeer> peer = CreatePeer(Control);
  Parent.end();
  if (!peer) return;
  // The raw pointer is taken first, because the move empties peer.
  IControlPeer* raw = peer.get();
  Control.SetPeer(std::move(peer));
  // The first sync gives the widget the control's caption, bounds, state and hint.
  raw->Changed();
}
