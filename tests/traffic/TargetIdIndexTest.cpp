// The index by identifier kept beside a target list: it follows the list
// through appends, removals, replacements and renames, finds as a walk of
// the list finds (case ignored, the first of a repeated identifier), and
// knows whether a radar target is listed.
#include "traffic/Target.h"
#include "traffic/TargetIdIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Target* Listed(FastLinkedList<Target>& list, const char* identifier, bool radar = false)
{
    auto* target = new Target();
    target->Identifier = identifier;
    target->IsTtm = radar;
    list.Add(target);
    return target;
}

TEST(TargetIdIndex, FindsAsAWalkOfTheListFindsThroughEveryChange)
{
    FastLinkedList<Target> list(2);
    TargetIdIndex index(list);
    Target* a = Listed(list, "710000001");
    EXPECT_FALSE(index.AnyRadarTarget());
    Target* b = Listed(list, "TTM7", true);
    EXPECT_EQ(index.Find("710000001"), a);
    EXPECT_EQ(index.Find("ttm7"), b) << "case ignored";
    EXPECT_EQ(index.Find("710000002"), nullptr);
    EXPECT_TRUE(index.AnyRadarTarget());

    // appended after a look-up; the first of a repeated identifier wins
    Target* c = Listed(list, "710000002");
    Target* a2 = Listed(list, "710000001");
    EXPECT_EQ(index.Find("710000002"), c);
    EXPECT_EQ(index.Find("710000001"), a);

    // a removal shifts the list
    ASSERT_TRUE(list.Delete(0, true));
    EXPECT_EQ(index.Find("710000001"), a2);
    EXPECT_EQ(index.Find("710000002"), c);

    // the last one goes and another comes: the same count, another last
    ASSERT_TRUE(list.Delete(list.Count() - 1, true));
    Target* d = Listed(list, "710000003");
    EXPECT_EQ(index.Find("710000003"), d);
    EXPECT_EQ(index.Find("710000001"), nullptr);

    // a slot in the middle given another target
    auto* e = new Target();
    e->Identifier = "710000004";
    ASSERT_TRUE(list.Set(1, e, true));  // c goes
    EXPECT_EQ(index.Find("710000002"), nullptr);

    // renamed after it was taken in: the old name finds nothing, the new one finds it
    d->Identifier = "710000005";
    EXPECT_EQ(index.Find("710000003"), nullptr);
    EXPECT_EQ(index.Find("710000005"), d);

    b->IsTtm = false;
    EXPECT_FALSE(index.AnyRadarTarget());
    list.DeleteAll();
    EXPECT_EQ(index.Find("710000005"), nullptr);
}

// A fleet large enough for the table to grow several times while it is
// consulted between appends, then thinned from the front and the middle.
TEST(TargetIdIndex, FollowsAFleetThroughGrowthAndRemovals)
{
    constexpr int kFleet = 3000;
    FastLinkedList<Target> list(64);
    TargetIdIndex index(list);
    std::vector<Target*> fleet;
    for (int i = 0; i < kFleet; ++i) {
        const std::string id = std::to_string(710000000 + i);
        ASSERT_EQ(index.Find(id), nullptr) << id;
        fleet.push_back(Listed(list, id.c_str()));
        if (i % 7 == 0) {
            ASSERT_EQ(index.Find(id), fleet.back()) << id;
        }
    }
    for (int i = 0; i < kFleet; ++i)
        ASSERT_EQ(index.Find(std::to_string(710000000 + i)), fleet[static_cast<std::size_t>(i)]) << i;

    ASSERT_TRUE(list.Delete(0, true));
    ASSERT_TRUE(list.Delete(kFleet / 2, true));  // the target listed at kFleet / 2 + 1
    EXPECT_EQ(index.Find("710000000"), nullptr);
    EXPECT_EQ(index.Find(std::to_string(710000000 + kFleet / 2 + 1)), nullptr);
    EXPECT_EQ(index.Find(std::to_string(710000000 + kFleet / 2)), fleet[kFleet / 2]);
    EXPECT_EQ(index.Find(std::to_string(710000000 + kFleet - 1)), fleet.back());
    list.DeleteAll();
}

TEST(TargetIdIndex, KeysFoldEveryLetter)
{
    EXPECT_EQ(TargetIdIndex::Key("TTM7"), "ttm7");
    EXPECT_EQ(TargetIdIndex::Key("710000001"), "710000001");
    EXPECT_EQ(TargetIdIndex::Key("ÁGUA"), TargetIdIndex::Key("água"));
}

} // namespace
