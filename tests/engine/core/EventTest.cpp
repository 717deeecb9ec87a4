/*
 * Checks that an event calls its listeners in the order they were added, and that they may add or
 * remove listeners while it runs.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"

using engine::Event;

TEST(Event, InvokesInOrderAndToleratesChangesDuringInvocation) {
    Event<int> ev;
    std::vector<std::string> calls;
    int second = 0;
    ev.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    second = ev.Add([&](int v) {
        calls.push_back("b" + std::to_string(v));
        // The lambda reads second by reference, since Add returns the id only after the lambda has
        // been made.
        ev.Remove(second);                                                 // removes itself
        ev.Add([&](int w) { calls.push_back("c" + std::to_string(w)); });  // runs from the next call
    });
    ev.Invoke(1);
    ev.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "c2"}));
    ev.Clear();
    EXPECT_TRUE(ev.Empty());
}

TEST(Event, RemovingALaterListenerDuringInvocationSkipsIt) {
    Event<> ev;
    int ran = 0, later = 0;
    ev.Add([&] { ev.Remove(later); });
    later = ev.Add([&] { ++ran; });
    // The first listener removes the second before its turn comes.
    ev.Invoke();
    EXPECT_EQ(ran, 0);
}
