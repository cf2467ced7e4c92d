#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"

using namespace platform;

// Newest first until one takes the key; a listener removed by a newer one during the same press
// (its window closed) is not asked any more, one added during it waits for the next press.
TEST(InputBackKey, ListenersRemovedDuringAPressAreNotAsked) {
    Engine engine;
    InputRouter& input = engine.input();
    std::vector<std::string> asked;
    input.AddBackListener([&] {
        asked.push_back("oldest");
        return true;
    });
    const int middle = input.AddBackListener([&] {
        asked.push_back("middle");
        return true;
    });
    input.AddBackListener([&] {
        asked.push_back("newest");
        input.RemoveBackListener(middle);
        input.AddBackListener([&] {
            asked.push_back("added");
            return true;
        });
        return false;
    });

    input.QueueBackKey();
    engine.Step(0.1);
    EXPECT_EQ(asked, (std::vector<std::string>{"newest", "oldest"}));
    EXPECT_TRUE(input.backKeyDown());

    asked.clear();
    input.QueueBackKey();
    engine.Step(0.1);
    EXPECT_EQ(asked, (std::vector<std::string>{"added"}));
}
