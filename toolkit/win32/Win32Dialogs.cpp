// Message, confirmation and password dialogs built from Win32 windows.
#include "toolkit/win32/Win32Dialogs.h"

#include <algorithm>
#include <vector>

#include "toolkit/DialogButtons.h"
#include "toolkit/Forms.h"
#include "toolkit/MessageText.h"
#include "toolkit/win32/Win32Style.h"

namespace {

// Registered once by the first TModalDialog, so DialogProc handles every window created with this
// class name.
constexpr const char* DialogClass = "VelantoDialog";
constexpr int Margin = 12;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 6;
constexpr int IconSize = 32;
// Buttons get ids counting up from here in AddButton order. This keeps them clear of IDCANCEL,
// which IsDialogMessageA sends when Escape is pressed.
constexpr int FirstButtonId = 100;

// One modal dialog: its answers by button id, the default id and the result once closed.
struct TDialogState {
  // Indexed by button id minus FirstButtonId: the button with id 101 answers Answers[1].
  std::vector<TModalResult> Answers;
  int DefaultId = FirstButtonId;
  // Stays mrCancel unless a button or the close box sets it.
  TModalResult Result = mrCancel;
  // Set by DialogProc on any answer; it ends the message loop in Run.
  bool Done = false;
};

LRESULT CALLBACK DialogProc(HWND Window, UINT Message, WPARAM W, LPARAM L) {
  // Null until the constructor stores the state after CreateWindowExA returns. Messages sent
  // during creation therefore go straight to DefWindowProcA.
  auto* state = reinterpret_cast<TDialogState*>(GetWindowLongPtrA(Window, GWLP_USERDATA));
  if (!state) return DefWindowProcA(Window, Message, W, L);
  switch (Message) {
    // IsDialogMessageA asks for this to learn which button Return presses. DC_HASDEFID in the high
    // word marks the id as valid.
    case DM_GETDEFID:
      return MAKELONG(state->DefaultId, DC_HASDEFID);
    case WM_COMMAND: {
      const int id = LOWORD(W);
      // For an id below FirstButtonId the subtraction wraps to a huge size_t, but the id >=
      // FirstButtonId test rejects such ids before index is used.
      const size_t index = static_cast<size_t>(id - FirstButtonId);
      if (id == IDCANCEL)
        state->Result = mrCancel;
      else if (id >= FirstButtonId && index < state->Answers.size())
        state->Result = state->Answers[index];
      else
        return 0;
      // Any recognised command ends the dialog. Other ids, such as notifications from the edit
      // box, fall through to return 0 above.
      state->Done = true;
      return 0;
    }
    // Answered here without DefWindowProcA, so the close box does not destroy the window. The
    // TModalDialog destructor does that instead.
    case WM_CLOSE:
      state->Result = mrCancel;
      state->Done = true;
      return 0;
  }
  return DefWindowProcA(Window, Message, W, L);
}

HFONT MessageFont() {
  // The font is created on the first call and then shared by every dialog and child for the life
  // of the process.
  static HFONT font = [] {
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return CreateFontIndirectA(&metrics.lfMessageFont);
  }();
  return font;
}

// Room kept free around a box for its caption, its buttons and the edges of the screen.
constexpr int ScreenReserve = 80;

// The text laid out to fit the screen, in the message font.
std::string FittedText(const std::string& Text, int IconWidth) {
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MessageFont());
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  const int lineHeight = std::max(static_cast<int>(metrics.tmHeight), 1);
  // The width is capped by the screen less the icon, the margins and the reserve: on a 1024-pixel
  // screen with an icon (44), that is 1024 - 44 - 24 - 80 = 876.
  const int maxWidth = std::min(MessageTextWidth(screenW), screenW - IconWidth - 2 * Margin - ScreenReserve);
  // For example, on a 768-pixel screen: 768 - 36 - 23 - 80 = 629, so a 16-pixel line height allows
  // 39 lines.
  const int maxLines = (screenH - 3 * Margin - ButtonHeight - ScreenReserve) / lineHeight;
  // The lambda measures with dc while the message font is selected, so MessageLines must finish
  // before the old object is restored below.
  const std::vector<std::string> lines = MessageLines(Text, maxWidth, maxLines, [dc](const std::string& Line) {
    SIZE size{};
    GetTextExtentPoint32A(dc, Line.data(), static_cast<int>(Line.size()), &size);
    return static_cast<int>(size.cx);
  });
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  std::string fitted = lines.front();
  // Lines are joined with "\r\n", the break a STATIC control and DrawTextA both show as a new
  // line.
  for (size_t i = 1; i < lines.size(); ++i) fitted += "\r\n" + lines[i];
  return fitted;
}

SIZE MeasureText(const std::string& Text) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, MessageFont());
  RECT r{0, 0, 0, 0};
  // With DT_CALCRECT, DrawTextA only measures. It widens the empty rectangle to the longest line
  // and sums the line heights, breaking only at the "\r\n" already inserted.
  DrawTextA(dc, Text.c_str(), -1, &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

// A modal window of the given client size, centred on the screen.
class TModalDialog {
public:
  TModalDialog(HWND Owner, const std::string& Caption, int ClientWidth, int ClientHeight) : Owner(Owner) {
    // Registration runs on the first construction only. The flag is not used afterwards.
    static const bool registered = [] {
      WNDCLASSEXA cls{};
      cls.cbSize = sizeof(cls);
      cls.lpfnWndProc = DialogProc;
      cls.hInstance = GetModuleHandleA(nullptr);
      cls.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
      cls.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
      cls.lpszClassName = DialogClass;
      return RegisterClassExA(&cls) != 0;
    }();
    (void)registered;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT r{0, 0, ClientWidth, ClientHeight};
    // The requested size is the client area. AdjustWindowRectEx grows it by the caption and frame
    // so that the created window's client area is exactly ClientWidth by ClientHeight.
    AdjustWindowRectEx(&r, style, FALSE, exStyle);
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Centred on the screen: a 300-pixel-wide window on a 1024-pixel screen starts at x = 362.
    Window = CreateWindowExA(exStyle, DialogClass, Caption.c_str(), style, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                             (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h, Owner, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    // The window now holds the address of this object's State. DialogProc reaches it through that
    // address until the destructor destroys the window.
    SetWindowLongPtrA(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&State));
  }
  ~TModalDialog() { DestroyWindow(Window); }

  HWND Add(const char* ClassName, const std::string& Text, DWORD Style, int X, int Y, int W, int H, int Id = 0) {
    HWND child = CreateWindowExA(0, ClassName, Text.c_str(), WS_CHILD | WS_VISIBLE | Style, X, Y, W, H, Window,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(Id)), GetModuleHandleA(nullptr), nullptr);
    // Every child, buttons included, uses the shared message font.
    SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(MessageFont()), FALSE);
    return child;
  }

  void AddButton(const std::string& Caption, TModalResult Answer, bool Default, int X, int Y) {
    // The id follows the count of buttons so far: the third button gets 102 and Answers[2].
    const int id = FirstButtonId + static_cast<int>(State.Answers.size());
    State.Answers.push_back(Answer);
    HWND button = Add("BUTTON", Caption, WS_TABSTOP | (Default ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), X, Y, ButtonWidth,
                      ButtonHeight, id);
    if (!Default) return;
    State.DefaultId = id;
    // The first default button takes the focus only if FocusOn has not already chosen a child.
    // InputPassword calls FocusOn first, so its edit box keeps the focus.
    if (!Focus) Focus = button;
  }

  void FocusOn(HWND Child) { Focus = Child; }

  // Runs until a button or the close box answers, or the application is ending.
  TModalResult Run() {
    // The owner is disabled to make the dialog modal. It is re-enabled afterwards only if it was
    // enabled to begin with.
    const bool ownerEnabled = Owner && IsWindowEnabled(Owner);
    if (ownerEnabled) EnableWindow(Owner, FALSE);
    ShowWindow(Window, SW_SHOWNORMAL);
    if (Focus) SetFocus(Focus);
    MSG msg{};
    // The loop also stops when GetMessageA returns 0 for WM_QUIT or -1 on error.
    while (!State.Done && !Application->Terminated() && GetMessageA(&msg, nullptr, 0, 0) > 0) {
      // IsDialogMessageA handles Tab, Return and Escape for the dialog's children. The messages it
      // takes are not dispatched again.
      if (IsDialogMessageA(Window, &msg)) continue;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    // A WM_QUIT taken by this loop is posted again so that the application's own loop also ends.
    if (msg.message == WM_QUIT) PostQuitMessage(static_cast<int>(msg.wParam));
    if (ownerEnabled) EnableWindow(Owner, TRUE);
    ShowWindow(Window, SW_HIDE);
    // If the loop ended without an answer (application ending or message error), the result is
    // mrCancel.
    return State.Done ? State.Result : mrCancel;
  }

private:
  HWND Owner;
  HWND Window;
  HWND Focus = nullptr;
  TDialogState State;
};

LPCSTR IconOf(TMsgDlgType Type) {
  switch (Type) {
    case mtWarning:
      return IDI_WARNING;
    case mtError:
      return IDI_ERROR;
    case mtInformation:
      return IDI_INFORMATION;
    case mtConfirmation:
      return IDI_QUESTION;
    case mtCustom:
      break;
  }
  // mtCustom, and any value not listed, shows no icon.
  return nullptr;
}

// A hidden owner is treated as none, so the dialog is unowned and Run neither disables nor
// re-enables it.
HWND VisibleOwner(HWND Owner) { return Owner && IsWindowVisible(Owner) ? Owner : nullptr; }

}  // namespace

// Our own dialog rather than MessageBoxA: Wine's message box sizes a long text about twice as
// tall as it draws it, off the screen.
void TWin32Dialogs::ShowMessage(const std::string& Text) { MessageDlg(Text, mtCustom, {mbOK}); }

void TWin32Dialogs::ShowError(const std::string& Text) { MessageDlg(Text, mtError, {mbOK}); }

TModalResult TWin32Dialogs::MessageDlg(const std::string& Text, TMsgDlgType Type, const TMsgDlgButtons& Buttons) {
  const std::vector<TDialogButton> buttons = DialogButtons(Buttons);
  LPCSTR icon = IconOf(Type);
  // With an icon, the text starts after the 32-pixel icon and one margin, 44 pixels in.
  const int iconW = icon ? IconSize + Margin : 0;
  const std::string text = FittedText(Text, iconW);
  const SIZE textSize = MeasureText(text);
  // Button widths plus the gaps between them: two buttons take 2 * 81 - 6 = 156 pixels.
  const int buttonsW = static_cast<int>(buttons.size()) * (ButtonWidth + ButtonGap) - ButtonGap;
  const int width = std::max(iconW + static_cast<int>(textSize.cx), buttonsW) + 2 * Margin;
  const int bodyH = std::max(static_cast<int>(textSize.cy), icon ? IconSize : 0);
  // For example, one 16-pixel line beside an icon gives bodyH 32, so height = 12 + 32 + 12 + 23 +
  // 12 = 91.
  const int height = Margin + bodyH + Margin + ButtonHeight + Margin;

  TModalDialog dialog(VisibleOwner(Owner), Application->Title, width, height);
  if (icon) {
    HWND iconBox = dialog.Add("STATIC", "", SS_ICON, Margin, Margin, IconSize, IconSize);
    SendMessageA(iconBox, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconA(nullptr, icon)), 0);
  }
  dialog.Add("STATIC", text, SS_LEFT | SS_NOPREFIX, Margin + iconW, Margin, textSize.cx, textSize.cy);
  // The row is centred: width 300 with buttonsW 156 puts the first button at x = 72.
  int x = (width - buttonsW) / 2;
  for (const TDialogButton& b : buttons) {
    dialog.AddButton(b.Caption, b.Result, b.Default, x, height - Margin - ButtonHeight);
    x += ButtonWidth + ButtonGap;
  }
  return dialog.Run();
}

bool TWin32Dialogs::InputPassword(const std::string& Title, const std::string& Prompt, std::string& Value) {
  const int width = 300, height = 100;
  // An empty Title falls back to the application's title.
  TModalDialog dialog(VisibleOwner(Owner), Title.empty() ? Application->Title : Title, width, height);
  dialog.Add("STATIC", WindowsText(Prompt), SS_LEFT | SS_NOPREFIX, Margin, 8, width - 2 * Margin, 16);
  HWND edit = dialog.Add("EDIT", Value, ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, Margin, 28,
                         width - 2 * Margin, 22);
  dialog.FocusOn(edit);
  // OK and Cancel are right-aligned: 300 - 12 - 150 - 6 puts OK at x = 132.
  const int buttonsX = width - Margin - 2 * ButtonWidth - ButtonGap;
  dialog.AddButton("OK", mrOk, true, buttonsX, height - Margin - ButtonHeight);
  dialog.AddButton("Cancel", mrCancel, false, buttonsX + ButtonWidth + ButtonGap, height - Margin - ButtonHeight);
  // On any answer but OK, Value is left as it was passed in.
  if (dialog.Run() != mrOk) return false;
  char buffer[1024];
  // At most 1023 characters plus the terminating null are copied.
  GetWindowTextA(edit, buffer, sizeof(buffer));
  Value = buffer;
  return true;
}
