#pragma once
// The circular doubly linked lists with a heap sentinel that the engine keeps (restore list,
// draw queue, unit groups, script actors): any node type with `next` and `prev` pointers.
// An empty list is the sentinel linked to itself; the newest node sits right behind it.

// Makes the sentinel an empty list.
template <class Node>
void ListInit(Node* sentinel) {
    sentinel->next = sentinel;
    sentinel->prev = sentinel;
}

// Links the node in first, directly behind the sentinel, so a walk meets it first.
template <class Node>
void ListLinkFirst(Node* sentinel, Node* node) {
    node->next = sentinel->next;
    node->prev = sentinel;
    sentinel->next->prev = node;
    sentinel->next = node;
}

// Takes the node out of its list; its own links are left as they were.
template <class Node>
void ListUnlink(Node* node) {
    node->prev->next = node->next;
    node->next->prev = node->prev;
}
