// Encrypted items: right and wrong passwords, the password question and its cancel.
#include "support/DecodeFixture.h"
#include "app/DialogQuestions.h"
#include "archive/internal/TraditionalCrypto.h"
#include "toolkit/Dialogs.h"

namespace test {
namespace {

// 40 copies of a 45-byte line make 1800 bytes.
std::string Fox() {
  std::string s;
  for (int i = 0; i < 40; ++i) s += "The quick brown fox jumps over the lazy dog.\n";
  return s;
}
const std::string Note = "second item, same password\n";

// Answers the password dialog and remembers how it was asked.
class TPasswordDialogs : public IDialogs {
public:
  // Installs itself as the global dialogs and keeps the previous ones for the destructor to
  // restore. Instances must therefore end in the reverse order they began.
  explicit TPasswordDialogs(std::optional<std::string> Answer) : Answer(std::move(Answer)) {
    Previous = SetDialogs(this);
  }
  ~TPasswordDialogs() override { SetDialogs(Previous); }
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
  TModalResult MessageDlg(const std::string&, TMsgDlgType, const TMsgDlgButtons&) override { return mrNone; }
  // Records the title, the prompt and the value the dialog opened with, which is the stored
  // password. With no Answer it returns false, as a cancel does.
  bool InputPassword(const std::string& T, const std::string& P, std::string& Value) override {
    Title = T;
    Prompt = P;
    Shown = Value;
    ++Requests;
    if (!Answer) return false;
    Value = *Answer;
    return true;
  }
  std::optional<std::string> Answer;
  std::string Title, Prompt, Shown;
  int Requests = 0;
  IDialogs* Previous = nullptr;
};

class DecodeEncryptedTest : public DecodeTest, public ::testing::WithParamInterface<const char*> {
protected:
  void SetUp() override {
    DecodeTest::SetUp();
    // Routes the password question to the dialogs, so a TPasswordDialogs in scope answers it.
    Archiver.SetQuestions(DialogQuestions());
  }
  // The test parameter is the fixture's file name.
  void OpenFixture() { Open(ReadFixture(GetParam())); }
};

TEST_P(DecodeEncryptedTest, RightPasswordDecodesWithoutAsking) {
  OpenFixture();
  AnswerPasswords({});
  Archiver.Password = "secret";
  EXPECT_EQ(Decode(0), Fox());
  EXPECT_EQ(Decode(1), Note);
  EXPECT_TRUE(AskedFor.empty());
}

TEST_P(DecodeEncryptedTest, WrongPasswordThenTheRightOneAtTheSecondRequest) {
  OpenFixture();
  AnswerPasswords({"guess", "secret"});
  Archiver.Password = "wrong";
  EXPECT_EQ(Decode(0), Fox());
  // Each entry is "name|password shown". The stored "wrong" is shown first, then the rejected
  // "guess"; the queued "secret" then decodes and becomes the stored password.
  EXPECT_EQ(AskedFor, (std::vector<std::string>{"fox.txt|wrong", "fox.txt|guess"}));
  EXPECT_EQ(Archiver.Password, "secret");
  EXPECT_EQ(Decode(1), Note);
  EXPECT_EQ(AskedFor.size(), 2u) << "the next item asks nothing";
}

TEST_P(DecodeEncryptedTest, CancelInTheDefaultDialogSkipsWithoutError) {
  OpenFixture();
  TPasswordDialogs dialogs(std::nullopt);
  EXPECT_EQ(Decode(0), "");
  EXPECT_TRUE(LastStatus.Is(TXAStatus::TCode::Skipped));
  EXPECT_EQ(dialogs.Requests, 1);
  EXPECT_EQ(dialogs.Title, "Password for \"fox.txt\"");
  EXPECT_EQ(dialogs.Prompt, "Enter password: ");
  EXPECT_EQ(dialogs.Shown, "");
}

TEST_P(DecodeEncryptedTest, TheDefaultDialogShowsAndStoresThePassword) {
  OpenFixture();
  TPasswordDialogs dialogs(std::string("secret"));
  Archiver.Password = "old";
  EXPECT_EQ(Decode(1), Note);
  EXPECT_FALSE(LastStatus.Is(TXAStatus::TCode::Skipped));
  // The dialog opens with the current password filled in.
  EXPECT_EQ(dialogs.Shown, "old");
  EXPECT_EQ(Archiver.Password, "secret");
  EXPECT_EQ(Decode(0), Fox());
  // Item 0 reuses the stored "secret", so the count stays at the one dialog from item 1.
  EXPECT_EQ(dialogs.Requests, 1);
}

TEST_P(DecodeEncryptedTest, WithoutAnAnswererThePasswordQuestionSkipsAndShowsNoDialog) {
  OpenFixture();
  // The console questions have no answerer, so the password question is skipped without reaching
  // the dialogs.
  Archiver.SetQuestions(ConsoleQuestions());
  TPasswordDialogs dialogs(std::string("secret"));
  EXPECT_EQ(Decode(0), "");
  EXPECT_TRUE(LastStatus.Is(TXAStatus::TCode::Skipped));
  EXPECT_EQ(dialogs.Requests, 0);
}

// One password in 256 passes the one-byte check and decrypts to wrong data.
TEST_P(DecodeEncryptedTest, WrongPasswordPassingTheCheckFailsTheCrcWithoutAsking) {
  const std::string bytes = ReadFixture(GetParam());
  TLocalHeader local;
  local.Parse(reinterpret_cast<const uint8_t*>(bytes.data()));
  // With flag bit 3 set, the check byte is the high byte of the modification time; otherwise it is
  // the top byte of the CRC-32.
  const uint8_t check = (local.GeneralFlags & 8) ? uint8_t(local.LastModTime >> 8) : uint8_t(local.DataCrc >> 24);
  const size_t header = TLocalHeader::Size + local.NameLen + local.ExtraLen;
  std::string impostor;
  // Tries "try0", "try1" and so on, decrypting a fresh copy of the 12-byte encryption header each
  // time. It stops at the first password whose last decrypted byte equals the check byte.
  for (int i = 0; impostor.empty(); ++i) {
    uint8_t h[12];
    std::copy(bytes.begin() + header, bytes.begin() + header + 12, h);
    TTraditionalKeys keys("try" + std::to_string(i));
    keys.Decrypt(h, 12);
    if (h[11] == check) impostor = "try" + std::to_string(i);
  }
  Open(bytes);
  AnswerPasswords({});
  Archiver.Password = impostor;
  EXPECT_EQ(DecodeError(0), 8);
  EXPECT_TRUE(AskedFor.empty());
}

INSTANTIATE_TEST_SUITE_P(PeerTools, DecodeEncryptedTest, ::testing::Values("infozip.zip", "7zip.zip"),
                         [](const auto& info) {
                           // Names the instances "7zip" and "infozip": the first 4 or 7 characters
                           // of the file name.
                           return std::string(info.param).substr(0, info.param[0] == '7' ? 4 : 7);
                         });

// Info-ZIP sets flag bit 3 and 7-Zip does not: the bit decides where the check byte comes from.
TEST_F(DecodeTest, FlagBit3ChoosesTheTimeAsCheckByte) {
  struct Case {
    const char* Fixture;
    bool FlipBit3;
    bool Decodes;
  } cases[] = {
      {"infozip.zip", false, true},
      {"7zip.zip", false, true},
      {"7zip.zip", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Fixture) + (c.FlipBit3 ? " with bit 3 flipped" : ""));
    std::string bytes = ReadFixture(c.Fixture);
    // Byte 6 is the low byte of the first local header's general-purpose flags; bit 3 is set only
    // in the Info-ZIP fixture.
    EXPECT_EQ((bytes[6] & 8) != 0, c.Fixture[0] == 'i');
    if (c.FlipBit3) bytes[6] ^= 8;  // the local header's flags; the directory's stay as they were
    Open(bytes);
    int requests = 0;
    Archiver.OnPassword = [&](TObject*, const std::string&, std::string&, bool& Skip) {
      ++requests;
      Skip = true;
    };
    Archiver.Password = "secret";
    EXPECT_EQ(Decode(0), c.Decodes ? Fox() : "");
    // Once bit 3 is flipped, the check byte is taken from the time and no longer matches, so the
    // right password fails its check. The question is asked once and skipped.
    EXPECT_EQ(requests, c.Decodes ? 0 : 1);
    EXPECT_EQ(LastStatus.Is(TXAStatus::TCode::Skipped), !c.Decodes);
  }
}

}  // namespace
}  // namespace test
