/*
 * Exercises the circular doubly linked list, both through its owning wrapper and through the free
 * functions on a bare sentinel. The nodes count themselves, and the sentinel is a node too, so a
 * live list accounts for its members plus one. The counter is shared by the tests and not reset
 * between them, so the exact counts hold only if earlier lists freed their nodes.
 */
#include "Engine/CircularList.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int gLiveNodes = 0;

struct TestNode {
    TestNode() { ++gLiveNodes; }
    explicit TestNode(int v) : value(v) { ++gLiveNodes; }
    ~TestNode() { --gLiveNodes; }
    TestNode* next = nullptr;
    TestNode* prev = nullptr;
    int value = 0;
};

std::vector<int> Values(const OwningList<TestNode>& list) {
    std::vector<int> out;
    for (TestNode* node : list) out.push_back(node->value);
    return out;
}

TEST(OwningListTest, InsertsAtBothEndsAndAfterANode) {
    OwningList<TestNode> list;
    EXPECT_TRUE(list.Empty());
    EXPECT_EQ(list.First(), nullptr);
    list.PushFront(new TestNode(2));
    list.PushFront(new TestNode(1));
    list.PushBack(new TestNode(4));
    // First()->next is 2, so the new node lands between 2 and 4.
    list.InsertAfter(list.First()->next, new TestNode(3));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(list.Count(), 4u);
    EXPECT_EQ(list.First()->value, 1);
    EXPECT_EQ(list.Last()->value, 4);
    EXPECT_EQ(list.head->next->value, 1);
    EXPECT_EQ(list.head->prev->value, 4);
}

TEST(OwningListTest, ErasingTheCurrentNodeDuringIterationVisitsTheRest) {
    OwningList<TestNode> list;
    for (int v = 5; v >= 1; --v) list.PushFront(new TestNode(v));
    std::vector<int> seen;
    for (TestNode* node : list) {
        seen.push_back(node->value);
        // Erase frees the node the loop stands on, so the iterator must have its successor before
        // the body runs.
        if (node->value % 2 == 0) list.Erase(node);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(Values(list), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(gLiveNodes, 4);  // three members and the sentinel
}

TEST(OwningListTest, ErasingTheCursorsNodeClearsTheCursorOnly) {
    OwningList<TestNode> list;
    for (int v = 0; v < 3; ++v) list.PushBack(new TestNode(v));
    TestNode* current = list.Last();
    list.Erase(list.First(), current);  // another node: the cursor stays
    EXPECT_EQ(current, list.Last());
    // The cursor is passed by reference and becomes null only when it points at the erased node.
    list.Erase(current, current);
    EXPECT_EQ(current, nullptr);
    TestNode* onHead = nullptr;
    list.Erase(list.head, onHead);  // the sentinel is never erased
    EXPECT_EQ(Values(list), (std::vector<int>{1}));
    EXPECT_EQ(gLiveNodes, 2);
}

TEST(OwningListTest, UnlinkHandsTheNodeBackAndTeardownFreesTheRest) {
    TestNode* kept = nullptr;
    {
        OwningList<TestNode> list;
        for (int v = 0; v < 3; ++v) list.PushBack(new TestNode(v));
        kept = list.First();
        // Unlink removes without deleting, so ownership passes to the test, which must delete the
        // node itself.
        list.Unlink(kept);
        list.Unlink(list.head);  // the sentinel is never taken out
        list.Erase(nullptr);
        EXPECT_FALSE(list.Contains(kept));
        EXPECT_EQ(Values(list), (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(gLiveNodes, 1);
    delete kept;
    EXPECT_EQ(gLiveNodes, 0);
}

TEST(ListDeleteAllTest, FreesEveryNodeAndTheSentinel) {
    auto* sentinel = new TestNode();
    ListInit(sentinel);
    for (int v = 0; v < 3; ++v) ListLinkFirst(sentinel, new TestNode(v));
    EXPECT_EQ(gLiveNodes, 4);
    ListDeleteAll(sentinel);
    EXPECT_EQ(gLiveNodes, 0);
    // Null is accepted; T is spelled out because nullptr cannot deduce it.
    ListDeleteAll<TestNode>(nullptr);
}

}  // namespace
