/*
 * Checks how coroutines owned by a component are started, resumed and stopped. A Worker appends a
 * text to its `steps` whenever one of its routines passes a point, mostly with the frame number,
 * and the tests read that list after running frames. A routine runs inside StartRoutine up to its
 * first wait; from then on the scene resumes it as frames pass. Stopping, disabling or destroying
 * the owner must drop it from the scene's routine count as well as keep it silent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "support/TestApp.h"

namespace crumple::testing {
namespace {

using platform::EndOfFrame;
using platform::NextFrame;
using platform::Routine;
using platform::WaitSeconds;

/// Records the steps of its routines with the frame they ran in.
class Worker : public platform::Component {
public:
    // Belongs to the component, so it is gone once the worker is destroyed; a test must not read
    // it after that.
    std::vector<std::string> steps;

    // "begin" is written during StartRoutine, "done@N" in the frame N whose scaled time completes
    // the wait.
    Routine Countdown(double seconds) {
        steps.push_back("begin");
        co_await WaitSeconds{seconds};
        steps.push_back("done@" + std::to_string(GetScene().Time().FrameCount()));
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame{};
            steps.push_back("frame@" + std::to_string(GetScene().Time().FrameCount()));
        }
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame{};
        steps.push_back("end@" + std::to_string(GetScene().Time().FrameCount()));
    }
    // Stops itself while still running, before its first wait. The scheduler must therefore not
    // take it up when it reaches that wait.
    Routine StopsItself() {
        steps.push_back("before");
        StopAllRoutines();
        co_await NextFrame{};
        steps.push_back("after");
    }
    // Destroys its owner from inside a resumed routine. Between that call and the next wait it
    // uses no member, and a further resume would write to the `steps` of a destroyed component.
    Routine DestroysOwner() {
        co_await NextFrame{};
        GetScene().DestroyImmediate(Object());
        co_await NextFrame{};
        steps.push_back("resumed into a destroyed owner");
    }
    // Marks the late phase of a frame, so the order of resumes around it can be seen. It also adds
    // lines in tests about other things, which is why those search `steps` instead of comparing
    // all of it.
    void OnLateFrame() override {
        steps.push_back("late@" + std::to_string(GetScene().Time().FrameCount()));
    }
};

class RoutineTest : public ::testing::Test {
protected:
    Worker& MakeWorker() { return app.Scene().CreateObject("Worker").AddComponent<Worker>(); }
    TestApp app;
};

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenWaitsScaledSeconds) {
    Worker& w = MakeWorker();
    w.StartRoutine(w.Countdown(0.5));
    EXPECT_EQ(w.steps, std::vector<std::string>{"begin"});
    // 0.125 has an exact binary form, so four frames make exactly 0.5 and the wait ends in frame
    // 4, with no rounding that could delay it to frame 5.
    app.Frames(3, 0.125f);  // 0.375 s
    EXPECT_EQ(std::count_if(w.steps.begin(), w.steps.end(),
                            [](const std::string& s) { return s.starts_with("done"); }),
              0);
    app.Frames(1, 0.125f);  // reaches 0.5 s in frame 4
    EXPECT_NE(std::find(w.steps.begin(), w.steps.end(), "done@4"), w.steps.end());
}

TEST_F(RoutineTest, TimeScaleZeroFreezesASecondsWait) {
    Worker& w = MakeWorker();
    w.StartRoutine(w.Countdown(0.1));
    // Set after the start: a wait already under way has to freeze too, not just one begun at scale
    // zero.
    app.app.Time().timeScale = 0;
    app.Frames(600);  // ten seconds of wall time
    EXPECT_EQ(std::count_if(w.steps.begin(), w.steps.end(),
                            [](const std::string& s) { return s.starts_with("done"); }),
              0);
    app.app.Time().timeScale = 1;
    // Frozen time was not saved up or lost: the wait goes on with scaled seconds and ends once.
    app.RunFor(0.2);
    EXPECT_EQ(std::count_if(w.steps.begin(), w.steps.end(),
                            [](const std::string& s) { return s.starts_with("done"); }),
              1);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameResumeAtTheirPointsOfTheFrame) {
    Worker& w = MakeWorker();
    app.Frames(1);  // frame 1: the worker starts
    // Removes the "late@1" line of the warm-up frame, so the list can be compared whole.
    w.steps.clear();
    w.StartRoutine(w.Frames());
    // Started between frames, so its end of frame is that of frame 2; it waits once and leaves no
    // line in frames 3 and 4.
    w.StartRoutine(w.AtEndOfFrame());
    app.Frames(3);
    // Waiting for the next frame resumes before the late hooks; the end of the frame after them.
    EXPECT_EQ(w.steps, (std::vector<std::string>{"frame@2", "late@2", "end@2", "frame@3", "late@3",
                                                 "frame@4", "late@4"}));
}

// Enabling again neither continues the old wait nor starts the routine anew: "begin" stays at one,
// and a full second passes without "done".
TEST_F(RoutineTest, DisablingTheOwnerStopsItsRoutinesForGood) {
    Worker& w = MakeWorker();
    w.StartRoutine(w.Countdown(0.1));
    w.SetEnabled(false);
    w.SetEnabled(true);
    app.RunFor(1.0);
    EXPECT_EQ(std::count(w.steps.begin(), w.steps.end(), "begin"), 1);
    EXPECT_TRUE(std::none_of(w.steps.begin(), w.steps.end(),
                             [](const std::string& s) { return s.starts_with("done"); }));
    EXPECT_EQ(app.Scene().Routines().Count(), 0u);
}

// The same rule reached through the object: its component is never disabled by itself, yet its
// routine must go.
TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutines) {
    Worker& w = MakeWorker();
    w.StartRoutine(w.Countdown(0.1));
    w.Object().SetActive(false);
    w.Object().SetActive(true);
    app.RunFor(1.0);
    EXPECT_EQ(app.Scene().Routines().Count(), 0u);
    EXPECT_TRUE(std::none_of(w.steps.begin(), w.steps.end(),
                             [](const std::string& s) { return s.starts_with("done"); }));
}

TEST_F(RoutineTest, StopRoutineStopsOnlyThatOne) {
    Worker& w = MakeWorker();
    // StartRoutine returns a handle that picks out this run. Both runs write the same texts, so
    // the test can only count that one of the two finished.
    auto first = w.StartRoutine(w.Countdown(0.1));
    w.StartRoutine(w.Countdown(0.1));
    w.StopRoutine(first);
    app.RunFor(0.5);
    EXPECT_EQ(std::count_if(w.steps.begin(), w.steps.end(),
                            [](const std::string& s) { return s.starts_with("done"); }),
              1);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfOrDestroysItsOwnerNeverResumes) {
    Worker& w = MakeWorker();
    w.StartRoutine(w.StopsItself());
    // Checked before any frame, so a routine that stopped itself was never left waiting in the
    // list.
    EXPECT_EQ(app.Scene().Routines().Count(), 0u);

    Worker& doomed = MakeWorker();
    platform::Ref<Worker> ref(doomed);
    doomed.StartRoutine(doomed.DestroysOwner());
    app.Frames(5);
    EXPECT_FALSE(ref);
    // Together with the empty reference this is the only evidence for the second routine, since
    // the list it would have written to went with its owner.
    EXPECT_EQ(app.Scene().Routines().Count(), 0u);
    EXPECT_EQ(std::count(w.steps.begin(), w.steps.end(), "after"), 0);
}

}  // namespace
}  // namespace crumple::testing
