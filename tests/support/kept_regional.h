// The regional profile a test sets, put back as it was when the test ends: what one test sets
// never leaks into the next.
#pragma once

#include "regional/regional.h"

namespace pregao {

// Keeps the profile as it is now and puts it back when it goes; the test changes it in between.
class KeptRegional {
 public:
  KeptRegional() : saved_(Regional()) {}
  ~KeptRegional() { Regional() = saved_; }
  KeptRegional(const KeptRegional&) = delete;
  KeptRegional& operator=(const KeptRegional&) = delete;

 private:
  RegionalProfile saved_;
};

// The program's own profile (ApplyRegionalSettings) for the length of a test, with the thousands
// separator given or, without one, the system's; the profile before is put back at the end. As a
// fixture's last member it is set after the other members are made and put back before they go,
// as a SetUp and a TearDown would.
class ProgramRegional : KeptRegional {
 public:
  ProgramRegional() { ApplyRegionalSettings(); }
  explicit ProgramRegional(char thousands) : ProgramRegional() {
    Regional().thousandSeparator = thousands;
  }
};

}  // namespace pregao
