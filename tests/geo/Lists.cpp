/*
 * Checks two lists of pointers: LinkedList, which walks nodes with the help of a cached position,
 * and FastLinkedList, which keeps numbered slots and doubles its capacity when full. Both are
 * tried with plain ints for order and index ranges, and with Tracked items that write their id to
 * a log when destroyed. The log shows which calls free an item, which only let go of it, and in
 * what order. The Ids helpers turn a list into a vector so that its whole order can be compared at
 * once.
 */
#include <gtest/gtest.h>

#include "geo/Linkedlist.h"

#include <vector>

namespace {

// Items that record their destruction, seen through a base with a virtual
// destructor as the object lists see their objects.
struct Base
{
    virtual ~Base() = default;
};

struct Tracked : Base
{
    // The item keeps only a pointer to the log, so the vector must outlive each item. The tests
    // declare it first for that reason.
    Tracked(int id, std::vector<int>* log) : Id(id), Log(log) {}
    ~Tracked() override { Log->push_back(Id); }
    int Id;
    std::vector<int>* Log;
};

std::vector<int> Ids(LinkedList<int>& list)
{
    std::vector<int> ids;
    for (int i = 0; i < list.Count(); ++i)
        ids.push_back(*list.GetAt(i));
    return ids;
}

std::vector<int> Ids(const FastLinkedList<int>& list)
{
    std::vector<int> ids;
    // A slot of this list can be null while it still counts, so it is shown as -1 instead of being
    // read through.
    for (int i = 0; i < list.Count(); ++i)
        ids.push_back(list.Get(i) ? *list.Get(i) : -1);
    return ids;
}

} // namespace

TEST(LinkedList, InsertAppendAndIndexRange)
{
    int a = 1, b = 2, c = 3, d = 4, e = 5;
    LinkedList<int> list;
    // Append returns 1 for success, not the index of the new item.
    EXPECT_EQ(list.Append(&a), 1);
    EXPECT_EQ(list.Append(&b), 1);
    EXPECT_EQ(list.Append(&c), 1);
    // walk past index 0 so that the cache holds it, then insert in front
    EXPECT_EQ(*list.GetAt(0), 1);
    EXPECT_TRUE(list.InsertAt(0, &d));
    EXPECT_EQ(*list.GetAt(1), 1); // the cache did not survive the insertion
    EXPECT_EQ(Ids(list), (std::vector<int>{4, 1, 2, 3}));

    EXPECT_EQ(list.GetAt(list.Count()), nullptr);
    EXPECT_EQ(list.GetAt(-1), nullptr);
    EXPECT_EQ(list.NodeAt(-1), nullptr);
    // Count() is the last index accepted, where insertion appends; one more is refused.
    EXPECT_FALSE(list.InsertAt(list.Count() + 1, &e));
    EXPECT_FALSE(list.InsertAt(-1, &e));
    EXPECT_TRUE(list.InsertAt(list.Count(), &e)); // appends
    EXPECT_TRUE(list.InsertAt(2, &e));
    EXPECT_EQ(Ids(list), (std::vector<int>{4, 1, 5, 2, 3, 5}));
    // The items are local variables, so the list may only let go of them; DeleteAll would call
    // delete on the stack.
    list.RemoveAll();
}

TEST(LinkedList, CachedWalkAndMixedAccessAgree)
{
    // The vector has its full size from the start, because growing it would move the ints and
    // leave the list with dangling pointers.
    std::vector<int> values(20);
    LinkedList<int> list;
    for (int i = 0; i < 20; ++i) {
        values[i] = i;
        list.Append(&values[i]);
    }
    // forward walk (cache steps), backward walk (full walks), and jumps
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(*list.GetAt(i), i);
    for (int i = 19; i >= 0; --i)
        EXPECT_EQ(*list.GetAt(i), i);
    // The order mixes steps to the next index (5 to 6, 2 to 3, 0 to 1) with moves back and a long
    // jump ahead.
    for (int i : {5, 6, 2, 3, 19, 0, 1})
        EXPECT_EQ(*list.GetAt(i), i);
    // removal in the middle of a cached walk
    EXPECT_EQ(*list.GetAt(7), 7);
    // The cache stands on index 7 and its next node goes away. Index 8 must then give 9, not the
    // removed 8.
    EXPECT_TRUE(list.RemoveAt(8));
    EXPECT_EQ(*list.GetAt(8), 9);
    EXPECT_EQ(*list.GetAt(9), 10);
    list.RemoveAll();
    EXPECT_EQ(list.Count(), 0);
}

TEST(LinkedList, RemovalsKeepEndsConsistent)
{
    int a = 1, b = 2, c = 3;
    LinkedList<int> list;
    // An empty list answers false to removal from either end instead of touching a missing node.
    EXPECT_FALSE(list.DeleteLast());
    EXPECT_FALSE(list.RemoveLast());
    EXPECT_FALSE(list.RemoveAt(0));

    list.Append(&a);
    // Removing the only item has to reset both ends. An end left on the freed node would spoil the
    // next Append.
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.NodeAt(0), nullptr);
    // an emptied list takes new items at both ends correctly
    list.Append(&b);
    EXPECT_TRUE(list.InsertAt(0, &a));
    list.Append(&c);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(list.RemoveLast());
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
    EXPECT_TRUE(list.RemoveAt(0));
    EXPECT_EQ(Ids(list), (std::vector<int>{2}));
    list.Append(&c);
    // Two nodes are left after removals at both ends and one append. The outer links must be null
    // and the back link must point to the node in front.
    EXPECT_EQ(list.NodeAt(0)->Previous, nullptr);
    EXPECT_EQ(list.NodeAt(1)->Next, nullptr);
    EXPECT_EQ(list.NodeAt(1)->Previous, list.NodeAt(0));
    list.RemoveAll();
}

TEST(LinkedList, OwningRemovalDestroysThroughTheBase)
{
    std::vector<int> destroyed;
    {
        LinkedList<Base> list;
        for (int i = 0; i < 5; ++i)
            list.Append(new Tracked(i, &destroyed));
        // Items 1 and 4 are destroyed here, which leaves 0, 2 and 3 in the list.
        EXPECT_TRUE(list.DeleteAt(1));
        EXPECT_TRUE(list.DeleteLast());
        Tracked* kept = static_cast<Tracked*>(list.GetAt(0));
        EXPECT_TRUE(list.RemoveAt(0)); // non-owning: the caller keeps it
        EXPECT_EQ(destroyed, (std::vector<int>{1, 4}));
        // The flag asks for the old item to be freed: 7 takes the place of 2, and the list becomes
        // 7, 3.
        EXPECT_TRUE(list.ReplaceAt(0, new Tracked(7, &destroyed), true));
        EXPECT_EQ(destroyed, (std::vector<int>{1, 4, 2}));
        // A refused replacement takes no ownership, so kept still belongs to the test and is
        // deleted below.
        EXPECT_FALSE(list.ReplaceAt(5, kept, true));
        // replacing an item by itself with the flag set does not free it
        EXPECT_TRUE(list.ReplaceAt(1, list.GetAt(1), true));
        EXPECT_EQ(destroyed.size(), 3u);
        delete kept;
        list.DeleteAll();
        // The 0 comes from the test's own delete of kept; DeleteAll then frees 7 and 3 in list
        // order.
        EXPECT_EQ(destroyed, (std::vector<int>{1, 4, 2, 0, 7, 3}));
        EXPECT_EQ(list.Count(), 0);
    }
    // a list destroyed with items in it frees its nodes but not the items
    Tracked survivor(9, &destroyed);
    {
        LinkedList<Base> list;
        list.Append(&survivor);
        list.Append(&survivor);
    }
    // The survivor was in the list twice and lives on the stack, so a destructor that freed items
    // would fail badly here. Its own entry is logged only when the test ends.
    EXPECT_EQ(destroyed.size(), 6u);
}

TEST(FastLinkedList, GrowsByDoublingKeepingOrder)
{
    std::vector<int> values(13);
    for (int i = 0; i < 13; ++i)
        values[i] = i;
    FastLinkedList<int> list(3);
    EXPECT_EQ(list.Capacity(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.Add(&values[i]), 1);
    EXPECT_EQ(list.Capacity(), 3);
    // A full list grows only when the next item arrives: the fourth doubles 3 to 6, and the
    // seventh doubles 6 to 12.
    list.Add(&values[3]);
    EXPECT_EQ(list.Capacity(), 6);
    for (int i = 4; i < 7; ++i)
        list.Add(&values[i]);
    EXPECT_EQ(list.Capacity(), 12);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
}

TEST(FastLinkedList, CapacityBelowOneStillGrows)
{
    int values[4] = {0, 1, 2, 3};
    // Doubling zero would stay at zero, so a capacity below one is raised to one. Five items then
    // take it through 2 and 4 to 8.
    for (int capacity : {0, -5, 1}) {
        FastLinkedList<int> list(capacity);
        EXPECT_EQ(list.Capacity(), 1) << capacity;
        for (int& v : values)
            EXPECT_EQ(list.Add(&v), 1);
        EXPECT_TRUE(list.Insert(0, &values[3]));
        EXPECT_EQ(Ids(list), (std::vector<int>{3, 0, 1, 2, 3}));
        EXPECT_EQ(list.Capacity(), 8);
    }
    FastLinkedList<int> list(0);
    EXPECT_TRUE(list.Insert(0, &values[2])); // growth from a single slot by insertion
    // The single slot is full, so this insertion must both grow the list and move the existing
    // item up.
    EXPECT_TRUE(list.Insert(0, &values[1]));
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2}));
}

TEST(FastLinkedList, InsertRemoveForgetAndClear)
{
    int v[5] = {0, 1, 2, 3, 4};
    FastLinkedList<int> list(2);
    list.Add(&v[0]);
    list.Add(&v[1]);
    list.Add(&v[3]);
    EXPECT_TRUE(list.Insert(2, &v[2]));
    EXPECT_TRUE(list.Insert(4, &v[4]));
    EXPECT_FALSE(list.Insert(6, &v[4]));
    EXPECT_FALSE(list.Insert(-1, &v[4]));
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 4}));

    // With false the slot is only emptied and the count stays 5; with true, as in the next
    // removal, the later items close up.
    EXPECT_TRUE(list.Remove(1, false));
    EXPECT_EQ(list.Count(), 5);
    EXPECT_EQ(list.Get(1), nullptr);
    EXPECT_TRUE(list.Remove(1, true));
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2, 3, 4}));
    // Forget empties the slot without moving the others or freeing the item, so the last place
    // still counts.
    EXPECT_TRUE(list.Forget(3));
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 2, 3, -1}));
    EXPECT_FALSE(list.Forget(4));
    EXPECT_FALSE(list.Remove(4, true));
    EXPECT_FALSE(list.Set(-1, &v[0], false));
    EXPECT_EQ(list.Get(4), nullptr);
    EXPECT_EQ(list.Get(-1), nullptr);

    const int capacity = list.Capacity();
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // After Clear the old pointer may not be reached through its index, although the capacity is
    // kept for new items.
    EXPECT_EQ(list.Get(0), nullptr);
    list.Add(&v[4]);
    EXPECT_EQ(list.Get(0), &v[4]);
    EXPECT_EQ(list.Capacity(), capacity);
}

TEST(FastLinkedList, OwningRemovalDestroysThroughTheBase)
{
    std::vector<int> destroyed;
    FastLinkedList<Base> list(1);
    for (int i = 0; i < 5; ++i)
        list.Add(new Tracked(i, &destroyed));
    EXPECT_TRUE(list.Delete(0, true));
    // Freeing with false leaves a null at index 0, so the same index has to be deleted once more
    // to drop the slot.
    EXPECT_TRUE(list.Delete(0, false)); // item 1, slot left null
    EXPECT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.Delete(0, true)); // a null slot: nothing to free, slot removed
    EXPECT_EQ(list.Count(), 3);
    EXPECT_TRUE(list.Set(0, new Tracked(8, &destroyed), true));
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(list.Set(0, list.Get(0), true)); // replacing by itself frees nothing
    // The list is now 8, 3, 4. Item 3 is taken out of its slot by Forget, so DeleteAll passes over
    // the null and frees 8 and 4 only.
    Base* kept = list.Get(1);
    EXPECT_TRUE(list.Forget(1));
    list.DeleteAll();
    EXPECT_EQ(destroyed, (std::vector<int>{0, 1, 2, 8, 4}));
    EXPECT_EQ(list.Count(), 0);
    delete kept;
}

// A batch removal frees what it picks in list order, passes null slots over
// and leaves the rest in order, with room to grow as before.
TEST(FastLinkedList, DeleteWhereFreesPickedInOrderKeepsTheRest)
{
    std::vector<int> destroyed;
    FastLinkedList<Base> list(2);
    for (int i = 0; i < 9; ++i)
        list.Add(new Tracked(i, &destroyed));
    ASSERT_TRUE(list.Delete(4, false)); // a null slot among them
    // The log already holds item 4, and emptying it leaves just what the batch removal frees.
    destroyed.clear();
    const auto id = [](const Base* item) { return static_cast<const Tracked*>(item)->Id; };
    // The condition tests for null before reading the id. It picks ids whose remainder by 3 is not
    // 1, so 1 and 7 stay, with the null slot between them.
    const int removed = list.DeleteWhere([&](const Base* item) { return item && id(item) % 3 != 1; });
    EXPECT_EQ(removed, 6);
    EXPECT_EQ(destroyed, (std::vector<int>{0, 2, 3, 5, 6, 8}));
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(id(list.Get(0)), 1);
    EXPECT_EQ(list.Get(1), nullptr);
    EXPECT_EQ(id(list.Get(2)), 7);
    EXPECT_EQ(list.Get(3), nullptr);
    EXPECT_EQ(list.DeleteWhere([](const Base*) { return false; }), 0);
    EXPECT_EQ(list.Count(), 3);
    // The new item must land right behind the three kept slots, at index 3, which shows that the
    // count and the end agree after the batch.
    list.Add(new Tracked(9, &destroyed));
    EXPECT_EQ(id(list.Get(3)), 9);
    list.DeleteAll();
}
