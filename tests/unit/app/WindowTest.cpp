// The window's start-up texts and how the transfer moves its progress bar.
#include <gtest/gtest.h>

#include "app/StatusTexts.h"
#include "app/Unit1.h"
#include "toolkit/Backend.h"

namespace {

#ifdef _WIN32
const char* const UpdaterExe = "C:\\Prog\\maj.exe";
// Captions are compared byte for byte, so the accented letter must match the platform's narrow
// encoding.
const std::string AGrave = "\xE0";  // Windows-1252
#else
const char* const UpdaterExe = "/opt/maj/maj";
const std::string AGrave = "\xC3\xA0";  // UTF-8
#endif

TEST(Window, StartUpTextsToTheByte) {
  // Only the updater path is given; every text checked below comes from the form's constructor.
  TForm1 form(nullptr, UpdaterExe);
  const std::string title = "Mise " + AGrave + " jour velanto";
  EXPECT_EQ(form.Caption(), title);
  EXPECT_EQ(form.Label2->Caption(), title);
  EXPECT_EQ(form.BitBtn1->Hint(), "Recherchez maintenant une nouvelle version de velanto");
  EXPECT_EQ(form.Label1->Caption(),
            "Pour rechercher une nouvelle version de velanto\r"
            "Veuillez cliquer sur le bouton \"Mise " +
                AGrave + " jour\".");
  EXPECT_EQ(form.BitBtn1->Caption(), "Mise " + AGrave + " jour");
  EXPECT_EQ(form.BitBtn2->Caption(), "Quitter");
  // The archive path follows from the updater path in the same way MakeUpdateSettings derives it.
  EXPECT_EQ(form.Settings.ArchivePath, MakeUpdateSettings(UpdaterExe).ArchivePath);
}

// Counts the message pumps; shows nothing.
class TCountingBackend : public IBackend {
public:
  // Holds a reference to the fixture's counter, so the counter must outlive the backend.
  explicit TCountingBackend(int& Pumps) : Pumps(Pumps) {}
  IDialogs& NativeDialogs() override { return Dialogs(); }
  void Show(TForm&) override {}
  void Hide(TForm&) override {}
  void ProcessMessages() override { ++Pumps; }
  void Run() override {}

private:
  int& Pumps;
};

class WindowProgress : public ::testing::Test {
protected:
  void SetUp() override {
    // The form, a member, already exists when the counting backend is installed; the clock is
    // swapped for the fixture's Time so that tests move time by hand.
    Application->SetBackend(std::make_unique<TCountingBackend>(Pumps));
    Form.Clock = [this] { return Time; };
  }
  // Removes the counting backend before Pumps and the form are destroyed.
  void TearDown() override { Application->SetBackend(nullptr); }

  // The HTTP client's events, as it fires them.
  void Begin(TWorkMode Mode, int64_t Max) { Form.IdHTTP1->OnWorkBegin(Form.IdHTTP1, Mode, Max); }
  void Work(TWorkMode Mode, int64_t Count) { Form.IdHTTP1->OnWork(Form.IdHTTP1, Mode, Count); }
  void End(TWorkMode Mode) { Form.IdHTTP1->OnWorkEnd(Form.IdHTTP1, Mode); }
  // TDateTime counts in days, so seconds are divided by 86400.
  void Elapse(double Seconds) { Time += Seconds / 86400; }
  TProgressBar& Bar() { return *Form.ProgressBar; }

  int Pumps = 0;
  TDateTime Time = 46000.5;
  TForm1 Form{nullptr, UpdaterExe};
};

TEST_F(WindowProgress, ReadingTransferFollowsTheAnnouncedLength) {
  // Before any transfer the bar keeps its default range of 100.
  EXPECT_EQ(Bar().Max(), 100);
  Begin(wmRead, 5000);
  EXPECT_EQ(Bar().Min(), 0);
  EXPECT_EQ(Bar().Max(), 5000);
  EXPECT_EQ(Bar().Position(), 0);
  EXPECT_EQ(Form.TransferStartTime, Time);
  Work(wmRead, 1200);
  EXPECT_EQ(Bar().Position(), 1200);
  End(wmRead);
  // Work end puts the position back to 0 but leaves the maximum.
  EXPECT_EQ(Bar().Position(), 0);
  EXPECT_EQ(Bar().Max(), 5000) << "work end keeps the range";
}

TEST_F(WindowProgress, UnannouncedLengthGivesAnEmptyRange) {
  // Work before any Begin, and work under a zero length, both leave the bar at 0 to 0.
  Work(wmRead, 0);
  Begin(wmRead, 0);
  Work(wmRead, 700);
  EXPECT_EQ(Bar().Min(), 0);
  EXPECT_EQ(Bar().Max(), 0);
  EXPECT_EQ(Bar().Position(), 0);
}

TEST_F(WindowProgress, PumpsOnlyOnceAWholeSecondHasPassed) {
  Begin(wmRead, 1000);
  EXPECT_EQ(Pumps, 1) << "work begin pumps once";
  // Time is counted from the last pump: 0.5 and then 0.49 seconds make 0.99, so no pump; 0.02 more
  // makes 1.01 and pumps; 3 more seconds pump again.
  const std::pair<double, int> steps[] = {{0.5, 1}, {0.49, 1}, {0.02, 2}, {3.0, 3}};
  for (const auto& [seconds, pumps] : steps) {
    Elapse(seconds);
    Work(wmRead, 10);
    EXPECT_EQ(Pumps, pumps) << "after " << seconds << " s more";
  }
  // A clock set back by more than a second also counts, by the absolute difference.
  Begin(wmRead, 1000);
  // The Begin above pumped once, making 4; a clock set back 1.5 seconds is still more than a
  // second away, making 5.
  Elapse(-1.5);
  Work(wmRead, 10);
  EXPECT_EQ(Pumps, 5);
  // The next transfer starts its own second.
  Begin(wmRead, 1000);
  // Begin pumped again, making 6, and restarted the second, so 0.9 seconds adds nothing.
  Elapse(0.9);
  Work(wmRead, 10);
  EXPECT_EQ(Pumps, 6);
}

TEST_F(WindowProgress, WritingChangesNothingButTheWorkEndReset) {
  Begin(wmRead, 800);
  Work(wmRead, 300);
  const int pumps = Pumps;
  const TDateTime started = Form.TransferStartTime;
  Elapse(5);
  // Write events leave the bar, the start time and the pump count as they were.
  Begin(wmWrite, 50);
  Work(wmWrite, 20);
  EXPECT_EQ(Bar().Max(), 800);
  EXPECT_EQ(Bar().Position(), 300);
  EXPECT_EQ(Form.TransferStartTime, started);
  EXPECT_EQ(Pumps, pumps);
  End(wmWrite);
  EXPECT_EQ(Bar().Position(), 0);
  EXPECT_EQ(Bar().Max(), 800);
}

TEST_F(WindowProgress, OnlyAnUpdateUrlBuildSaysHowMuchOfTheArchiveHasCome) {
  const std::string downloading = DownloadingText(Form.Settings);
  Form.Label1->SetCaption(downloading);
  // 13002342 of 102760448 bytes reads as 12,4 of 98,0 Mo: each count is divided by 1048576 and
  // shown with one decimal.
  Begin(wmRead, 102760448);
  Work(wmRead, 13002342);
  EXPECT_EQ(Form.Label1->Caption(), downloading) << "the specified text stays in the default build";
  Form.Settings.Site.FromUpdateUrl = true;
  Work(wmRead, 13002342);
  EXPECT_EQ(Form.Label1->Caption(), downloading + "\r12,4 Mo sur 98,0 Mo");
  Begin(wmRead, 0);
  Work(wmRead, 1048575);
  // 1048575 bytes is just under one MiB and rounds up to 1,0.
  EXPECT_EQ(Form.Label1->Caption(), downloading + "\r1,0 Mo") << "an unannounced length";
  const std::string checking = "Pour rechercher une nouvelle version de velanto";
  Form.Label1->SetCaption(checking);
  Begin(wmRead, 5000);
  Work(wmRead, 1200);
  EXPECT_EQ(Form.Label1->Caption(), checking) << "the version page's transfer leaves the line alone";
}

TEST(DownloadAmount, MebibytesWithOneDecimalAfterAComma) {
  const struct {
    int64_t Received, Total;
    const char* Text;
  } cases[] = {{0, 0, "0,0 Mo"},
               {0, 1, "0,0 Mo sur 0,0 Mo"},
               {52428, 0, "0,0 Mo"},
               {52429, 0, "0,1 Mo"},
               {13002342, 102760448, "12,4 Mo sur 98,0 Mo"},
               {1073689396, 0, "1024,0 Mo"},
               {int64_t{300} << 30, int64_t{300} << 30, "307200,0 Mo sur 307200,0 Mo"}};
  // 52428 and 52429 sit on either side of 0.05 MiB, which shows rounding to the nearest tenth; a
  // zero total drops the "sur" part, while a total of one byte keeps it.
  for (const auto& c : cases) EXPECT_EQ(DownloadAmountText(c.Received, c.Total), c.Text) << c.Received;
}

TEST_F(WindowProgress, AntiFreezePumpsTheApplication) {
  // Calling the anti-freeze pump directly reaches the application's backend.
  Form.IdAntiFreeze1->OnPump();
  EXPECT_EQ(Pumps, 1);
}

}  // namespace
