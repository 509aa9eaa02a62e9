// Every test starts from the process state of a fresh run, whatever ran before it in this
// program: the suite passes repeated and shuffled.
#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"

namespace {

class FreshProcess : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override { pf::ProcessState::resetAll(); }
};

const bool installed = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new FreshProcess);
    return true;
}();

}  // namespace
