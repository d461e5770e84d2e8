// Random sessions on the windows (random_session.h), each checked after every step.
//
// PREGAO_SESSIONS sets how many sessions run (each of PREGAO_SESSION_STEPS steps); a failure
// names its seed, and PREGAO_SESSION_SEED replays that one session alone.
#include <gtest/gtest.h>

#include <string>

#include "random_session.h"
#include "support/kept_regional.h"

namespace pregao {
namespace {

TEST(RandomSessions, KeepEveryRuleAfterEveryStep) {
  const long only = EnvNumber("PREGAO_SESSION_SEED", -1);
  const long sessions = only >= 0 ? 1 : EnvNumber("PREGAO_SESSIONS", 80);
  const int steps = static_cast<int>(EnvNumber("PREGAO_SESSION_STEPS", 120));
  int exports = 0;
  for (long i = 0; i < sessions; ++i) {
    KeptRegional regional;
    const auto seed = static_cast<unsigned>(only >= 0 ? only : 1000 + i);
    TempDir dir;
    std::string failure;
    {
      InFolder here(dir.File(""));
      RandomSession session(seed, dir);
      failure = session.Run(steps);
      exports += session.exportsChecked;
    }
    EXPECT_EQ(failure, "") << "replay with PREGAO_SESSION_SEED=" << seed;
    if (!failure.empty()) break;
  }
  EXPECT_GT(exports, 0) << "no session reached an export";
}

}  // namespace
}  // namespace pregao
