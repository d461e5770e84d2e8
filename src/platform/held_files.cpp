// The hook a test sets between opening a held file and holding it.
#include "platform/files.h"

namespace pregao::platform {

std::function<void(const std::string& name)>& BeforeHoldInForce() {
  static std::function<void(const std::string& name)> hook;
  return hook;
}

}  // namespace pregao::platform
