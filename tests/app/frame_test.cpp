// The toolkit-free parts of the application frame, natively and under
// Wine: the provisional title, CreateForm's protocol, the error report's
// decision and the start-up order with an application that records what it
// is asked.
#include <gtest/gtest.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/frame.h"
#include "app/startup_order.h"
#include "calc/errors.h"
#include "ui/form/toolkit_errors.h"

namespace quelvan::app {

// The toolkit's part of the start-up order, here a recorder.
namespace {
std::vector<std::string> g_startup_failures;
}  // namespace
void InstallTopLevelFailureHandler() {}
void ReportStartupFailure(std::exception_ptr error) noexcept {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    g_startup_failures.emplace_back(e.what());
  } catch (...) {
    g_startup_failures.emplace_back("?");
  }
}

namespace {

TEST(ProvisionalTitle, IsTheFileNameCutAtItsFirstDotAndLowerCasedAfterItsFirstCharacter) {
  const struct {
    const char* file;
    const char* title;
  } rows[] = {
      {"QUELVAN.EXE", "Quelvan"},
      {"quelvan", "quelvan"},                 // the first character kept as it is
      {"quelvan.test.exe", "quelvan"},
      {"Quel.Van.exe", "Quel"},
      {"Q.EXE", "Q"},
      {".exe", ""},
      {"", ""},
      {"ÉCOLE.EXE", "École"},                 // Latin-1 capitals
      {"ÀÉ×Þ", "Àé×þ"},                       // the multiplication sign is no letter
      {"ＱＵＥＬＶＡＮ.EXE", "Ｑｕｅｌｖａｎ"},  // full-width letters
      {"ΑΒΓΩ", "Αβγω"},
      {"ЖЁЯ", "Жёя"},
      {"日本語ABC.exe", "日本語abc"},         // characters without case stay
      {"A𝄞B", "A𝄞b"},                        // four-byte sequences pass through
      {"A\xC3Z\xFF", "A\xC3z\xFF"},            // broken sequences stay byte for byte
  };
  for (const auto& row : rows) EXPECT_EQ(ProvisionalTitle(row.file), row.title) << row.file;
}

// A form whose construction can fail after a member was made, and which
// checks that its reference pointed at it while it was being constructed.
struct Probe;
struct ProbeLog {
  Probe** reference = nullptr;
  bool referenced_during_construction = false;
  int members_made = 0;
  int members_destroyed = 0;
};
struct Member {
  explicit Member(ProbeLog& probe_log) : log(probe_log) { ++log.members_made; }
  ~Member() { ++log.members_destroyed; }
  ProbeLog& log;
};
struct Probe {
  Probe(ProbeLog& log, bool fail) : member(log) {
    log.referenced_during_construction = *log.reference == this;
    if (fail) throw EConvertError("construction failed");
  }
  Member member;
};

TEST(ConstructReferenced, SetsTheReferenceBeforeConstructionAndResetsItWhenConstructionFails) {
  Probe* form = nullptr;
  ProbeLog log{&form};
  Probe* made = ConstructReferenced(form, log, false);
  EXPECT_TRUE(log.referenced_during_construction);
  EXPECT_EQ(made, form);
  delete made;

  Probe* failing = reinterpret_cast<Probe*>(&log);  // a stale value, to see it reset
  ProbeLog failed_log{&failing};
  EXPECT_THROW(ConstructReferenced(failing, failed_log, true), EConvertError);
  EXPECT_TRUE(failed_log.referenced_during_construction);
  EXPECT_EQ(failing, nullptr);
  EXPECT_EQ(failed_log.members_made, 1);
  EXPECT_EQ(failed_log.members_destroyed, 1);  // the half-built window is taken down
}

// The steps a report took, in order.
std::string Report(std::exception_ptr error) {
  std::string log;
  ReportErrorBy({[&] { log += "cancel;"; },
                 [&](const std::string& text) { log += "error box:" + text + ";"; },
                 [&](const std::string& text) { log += "fallback box:" + text + ";"; }},
                error);
  return log;
}

TEST(ReportErrorBy, CancelsTheCaptureThenShowsTheBoxForTheKindOfError) {
  const struct {
    const char* name;
    std::exception_ptr error;
    std::string log;
  } rows[] = {
      {"family", std::make_exception_ptr(EConvertError("'abc' は浮動小数点数ではありません")),
       "cancel;error box:'abc' は浮動小数点数ではありません.;"},
      {"message with a stop", std::make_exception_ptr(Exception("x.")), "cancel;error box:x..;"},
      {"empty message", std::make_exception_ptr(Exception("")), "cancel;error box:.;"},
      {"EAbort", std::make_exception_ptr(EAbort("silent")), "cancel;"},
  };
  for (const auto& row : rows) EXPECT_EQ(Report(row.error), row.log) << row.name;

  // Outside the family: the fallback box, its message left out.
  const std::string foreign = Report(std::make_exception_ptr(std::runtime_error("hidden")));
  EXPECT_EQ(foreign.rfind("cancel;fallback box:std::runtime_errorがﾓｼﾞｭｰﾙ ", 0), 0u) << foreign;
  EXPECT_EQ(foreign.find("hidden"), std::string::npos) << foreign;
}

TEST(ReportErrorBy, ASingleFailingStepEndsTheReportWithoutLettingAnErrorOut) {
  std::string log;
  ReportErrorBy({[] { throw std::runtime_error("capture"); },
                 [&](const std::string&) { log += "error box"; }, nullptr},
                std::make_exception_ptr(Exception("x")));
  EXPECT_EQ(log, "");
  ReportErrorBy({nullptr, [](const std::string&) { throw 1; }, nullptr},
                std::make_exception_ptr(Exception("x")));
}

// An application that records what the start-up order asks of it.
struct FakeForm {
  explicit FakeForm(std::string& log) { log += "construct;"; }
};
class FakeApplication {
 public:
  explicit FakeApplication(std::string& log) : log_(log) {}
  void SetTitle(std::string_view title) {
    title_ = title;
    log_ += "title " + title_ + ";";
  }
  std::string Title() const { return title_; }
  void CreateForm(FakeForm*& reference) {
    if (fail_creation) throw EOutOfResources("ｳｨﾝﾄﾞｳの作成でｴﾗｰが発生しました");
    ConstructReferenced(reference, log_);
  }
  int Run(Shutdown& shutdown) {
    shutdown.Register([this] { log_ += "destroy components;"; });
    log_ += "run;";
    return 0;
  }
  void Terminate() {}
  void SettingsChanged() {}
  bool fail_creation = false;

 private:
  std::string& log_;
  std::string title_;
};

static_assert(StartupApplication<FakeApplication, FakeForm>);
// Without a Terminate there is no close request to make.
struct WithoutTerminate {
  void SetTitle(std::string_view);
  std::string Title() const;
  void CreateForm(FakeForm*&);
  int Run(Shutdown&);
  void SettingsChanged();
};
static_assert(!StartupApplication<WithoutTerminate, FakeForm>);

TEST(RunStartupOrder, TitlesThenCreatesTheFormThenRunsTheLoopThenShutsDown) {
  std::string log;
  FakeForm* form = nullptr;
  FakeApplication application(log);
  const int exit_code = RunStartupOrder(form, [&](Shutdown& shutdown) -> FakeApplication& {
    log += "library;";
    shutdown.Register([&] { log += "destroy application;"; });
    return application;
  });
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(log,
            "library;title Quelvan;construct;run;destroy components;destroy application;");
  delete form;
}

TEST(RunStartupOrder, AFailedCreationIsReportedAndEndsWithTheShutdownAndExitCode1) {
  std::string log;
  FakeForm* form = nullptr;
  FakeApplication application(log);
  application.fail_creation = true;
  g_startup_failures.clear();
  const int exit_code = RunStartupOrder(form, [&](Shutdown& shutdown) -> FakeApplication& {
    shutdown.Register([&] { log += "destroy application;"; });
    return application;
  });
  EXPECT_EQ(exit_code, kStartupFailureExitCode);
  EXPECT_EQ(log, "title Quelvan;destroy application;");
  EXPECT_EQ(g_startup_failures, std::vector<std::string>{"ｳｨﾝﾄﾞｳの作成でｴﾗｰが発生しました"});
  EXPECT_EQ(form, nullptr);
}

}  // namespace
}  // namespace quelvan::app
