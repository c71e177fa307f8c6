#pragma once
// The circular doubly linked lists with a heap sentinel that the engine keeps (restore list,
// draw queue, unit groups, script actors, spell sprites): any node type with `next` and `prev`
// pointers. An empty list is the sentinel linked to itself; the newest node sits right behind it.
#include <cstddef>

// Makes the sentinel an empty list.
template <class Node>
void ListInit(Node* sentinel) {
    sentinel->next = sentinel;
    sentinel->prev = sentinel;
}

// Links the node in directly behind `pos` (the sentinel for the front of the list).
template <class Node>
void ListLinkAfter(Node* pos, Node* node) {
    node->next = pos->next;
    node->prev = pos;
    pos->next->prev = node;
    pos->next = node;
}

// Links the node in first, directly behind the sentinel, so a walk meets it first.
template <class Node>
void ListLinkFirst(Node* sentinel, Node* node) {
    ListLinkAfter(sentinel, node);
}

// Takes the node out of its list; its own links are left as they were.
template <class Node>
void ListUnlink(Node* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

// Frees every node of the list and then the sentinel itself; null is allowed.
template <class Node>
void ListDeleteAll(Node* sentinel) {
    if (sentinel == nullptr) return;
    for (Node* node = sentinel->next; node != sentinel;) {
        Node* const next = node->next;
        delete node;
        node = next;
    }
    delete sentinel;
}

// A list that owns its nodes: the sentinel `head` and every linked node are heap objects
// freed with the list. Iteration reads the next node before the loop body runs, so the body
// may unlink or erase the node it is on (but no other node).
template <class Node>
class OwningList {
public:
    class Iterator {
    public:
        explicit Iterator(Node* node) : node_(node), next_(node->next) {}
        Node* operator*() const { return node_; }
        Iterator& operator++() {
            node_ = next_;
            next_ = node_->next;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return node_ != other.node_; }
        bool operator==(const Iterator& other) const { return node_ == other.node_; }

    private:
        Node* node_;
        Node* next_;
    };

    OwningList() : head(new Node()) { ListInit(head); }
    ~OwningList() {
        Clear();
        delete head;
    }
    OwningList(const OwningList&) = delete;
    OwningList& operator=(const OwningList&) = delete;

    bool Empty() const { return head->next == head; }
    std::size_t Count() const {
        std::size_t count = 0;
        for (Node* node = head->next; node != head; node = node->next) ++count;
        return count;
    }
    // The first and last nodes, or null when the list is empty.
    Node* First() const { return Empty() ? nullptr : head->next; }
    Node* Last() const { return Empty() ? nullptr : head->prev; }
    bool Contains(const Node* node) const {
        for (Node* it = head->next; it != head; it = it->next)
            if (it == node) return true;
        return false;
    }

    void PushFront(Node* node) { ListLinkAfter(head, node); }
    void PushBack(Node* node) { ListLinkAfter(head->prev, node); }
    void InsertAfter(Node* pos, Node* node) { ListLinkAfter(pos, node); }
    // Takes the node out without freeing it; the caller owns it again.
    void Unlink(Node* node) {
        if (node == nullptr || node == head) return;
        ListUnlink(node);
        node->next = node->prev = nullptr;
    }
    // Takes the node out and frees it.
    void Erase(Node* node) {
        if (node == nullptr || node == head) return;
        ListUnlink(node);
        delete node;
    }
    // Erases the node and clears a pointer that referred to it (a group's current unit).
    void Erase(Node* node, Node*& cursor) {
        if (node == nullptr || node == head) return;
        if (cursor == node) cursor = nullptr;
        Erase(node);
    }
    void Clear() {
        while (!Empty()) Erase(head->next);
    }

    Iterator begin() const { return Iterator(head->next); }
    Iterator end() const { return Iterator(head); }

    Node* const head;  // the sentinel; its own record is never a member
};
