// Host messages that are not what the game answers are ignored with one log line each, and the
// game plays on; the one it answers works after them.
#include <gtest/gtest.h>

#include "GameRun.h"

using scenario::GameRun;
using scenario::play;

namespace {

// One row of the table: the name ends up in the test's name, so it must be unique and hold only
// letters, digits and underscores. The json follows "host " on a script line and must not contain
// a line break.
struct BadMessage {
    const char* name;
    const char* json;
    // Matched at the start of a log line's text, so it may stop before the message's end; two rows
    // share one prefix.
    const char* logPrefix;
};

class BadHostMessage : public ::testing::TestWithParam<BadMessage> {};

// Sends the bad message first and expects the scene to stay Lvel_screen, then sends the registered
// one, without its params, and expects HelloWorld.
TEST_P(BadHostMessage, IsIgnoredWithOneLogLine) {
    const BadMessage& c = GetParam();
    // On character selection, where "ChangeLabelSelector" is registered.
    GameRun run =
        play(std::string("wait 2\ntap 160 238\nwait 2.5\nexpect-scene Lvel_screen\nhost ") + c.json +
             "\nwait 0.5\nexpect-scene Lvel_screen\n"
             "host {\"calling_method_name\":\"ChangeLabelSelector\"}\nwait 0.5\nexpect-scene HelloWorld\n");
    ASSERT_EQ(run.status, 0) << run;
    int lines = 0;
    // rfind from position 0 matches only at the start; each match adds 1.
    for (auto& l : run.lines("log")) lines += l.detail.rfind(c.logPrefix, 0) == 0;
    // Zero would mean a silent drop, two a repeated report.
    EXPECT_EQ(lines, 1) << run;
    EXPECT_TRUE(run.contains("log", "Tested OK"));
}

// The lambda names each case by its row, as in
// Table/BadHostMessage.IsIgnoredWithOneLogLine/not_json.
INSTANTIATE_TEST_SUITE_P(Table, BadHostMessage,
                         ::testing::Values(BadMessage{"not_json", "{calling_method_name: ChangeLabelSelector",
                                                      "BRIDGE: ignored a message that is not JSON"},
                                           BadMessage{"not_an_object", "[\"ChangeLabelSelector\"]",
                                                      "BRIDGE: ignored a message that is not an object"},
                                           BadMessage{"no_name", "{\"calling_method_params\":\"x\"}",
                                                      "BRIDGE: ignored a message without a string"},
                                           BadMessage{"name_not_a_string", "{\"calling_method_name\":7}",
                                                      "BRIDGE: ignored a message without a string"},
                                           BadMessage{
                                               "unregistered", "{\"calling_method_name\":\"OpenTheDoor\"}",
                                               "BRIDGE: ignored the unregistered message \"OpenTheDoor\""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
