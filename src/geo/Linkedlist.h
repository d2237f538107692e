#pragma once
// The program's two list containers.
//
// LinkedList<T>: a doubly linked list of T* with a one-step index cache, for the
// object lists, the waypoints of a route, the chart directories and most other
// collections. FastLinkedList<T>: a growable array of T* whose capacity doubles
// when full, for the points of a region and the large bulk lists.
//
// Both are walked by index from 0 to Count(). A list owns its nodes (or its
// array) but not its items: an item is freed only by the Delete operations,
// which destroy it as a T (so a list of a polymorphic base runs the derived
// destructors through the base's virtual destructor). Destroying a list frees
// its nodes and leaves the items to whoever owns them; owners of their items
// call DeleteAll first.
//
// A FastLinkedList counts its changes other than appends (Revision), so that
// an index kept beside it knows when every item it took in is still listed.
//
// A LinkedList may have one observer, told of every item that comes into the
// list and every item that leaves it (before a Delete frees it), so that an
// index kept beside the list follows it whoever changes it.
#include <climits>
#include <cstring>
#include <new>

template <class T>
class ListObserver
{
public:
    virtual void Added(T* item) = 0;
    virtual void Removed(T* item) = 0;

protected:
    ~ListObserver() = default;
};

template <class T>
class LinkedList
{
public:
    struct Node
    {
        T* Item;
        Node* Next;
        Node* Previous;
    };

    LinkedList() = default;
    ~LinkedList()
    {
        Node* node = First;
        while (node) {
            Node* next = node->Next;
            delete node;
            node = next;
        }
    }
    LinkedList(const LinkedList&) = delete;
    LinkedList& operator=(const LinkedList&) = delete;

    // 1, or 0 when the node cannot be allocated (the list unchanged).
    int Append(T* item)
    {
        ClearCache();
        Node* node = new (std::nothrow) Node{item, nullptr, Last};
        if (!node)
            return 0;
        if (Last)
            Last->Next = node;
        Last = node;
        if (!First)
            First = node;
        ++ItemCount;
        if (Observer)
            Observer->Added(item);
        return 1;
    }

    // Inserts before the item at the index; the count appends.
    bool InsertAt(int index, T* item)
    {
        if (index < 0 || index > ItemCount) {
            ClearCache();
            return false;
        }
        if (index == ItemCount)
            return Append(item) == 1;
        Node* after = NodeAt(index);
        ClearCache();
        Node* node = new (std::nothrow) Node{item, after, after->Previous};
        if (!node)
            return false;
        if (node->Previous)
            node->Previous->Next = node;
        else
            First = node;
        after->Previous = node;
        ++ItemCount;
        if (Observer)
            Observer->Added(item);
        return true;
    }

    // Puts the item into the node at the index, freeing the old item first when asked.
    bool ReplaceAt(int index, T* item, bool deleteOld)
    {
        Node* node = NodeAt(index);
        if (!node)
            return false;
        if (Observer && node->Item != item) {
            Observer->Removed(node->Item);
            Observer->Added(item);
        }
        if (deleteOld && node->Item != item)
            delete node->Item;
        node->Item = item;
        return true;
    }

    T* GetAt(int index)
    {
        Node* node = NodeAt(index);
        return node ? node->Item : nullptr;
    }

    // The node at the index. The step after the cached index is one move; any
    // other index walks from the first node. Either becomes the cache.
    Node* NodeAt(int index)
    {
        if (index < 0 || index >= ItemCount)
            return nullptr;
        if (CachedIndex != -1 && index == CachedIndex + 1) {
            // the step moves the cache too: a walk over the list stays linear
            CachedIndex = index;
            CachedNode = CachedNode->Next;
            return CachedNode;
        }
        Node* node = First;
        for (int i = 0; i < index; ++i)
            node = node->Next;
        CachedIndex = index;
        CachedNode = node;
        return node;
    }

    // Unlinks the node and frees the item and the node.
    bool DeleteAt(int index) { return Unlink(index, true); }
    // Unlinks the node and frees it; the item stays with the caller.
    bool RemoveAt(int index) { return Unlink(index, false); }
    bool DeleteLast() { return DeleteAt(ItemCount - 1); }
    bool RemoveLast() { return RemoveAt(ItemCount - 1); }
    void DeleteAll()
    {
        while (ItemCount > 0)
            DeleteAt(0);
    }
    void RemoveAll()
    {
        while (ItemCount > 0)
            RemoveAt(0);
    }
    int Count() const { return ItemCount; }

    // The observer (not owned) is told of the items added and removed from
    // now on; null stops the telling.
    void SetObserver(ListObserver<T>* observer) { Observer = observer; }
    ListObserver<T>* GetObserver() const { return Observer; }

private:
    void ClearCache()
    {
        CachedIndex = -1;
        CachedNode = nullptr;
    }

    bool Unlink(int index, bool deleteItem)
    {
        Node* node = NodeAt(index);
        if (!node)
            return false;
        ClearCache();
        if (node->Previous)
            node->Previous->Next = node->Next;
        else
            First = node->Next;
        if (node->Next)
            node->Next->Previous = node->Previous;
        else
            Last = node->Previous;
        --ItemCount;
        T* item = node->Item;
        delete node;
        if (Observer)
            Observer->Removed(item);
        if (deleteItem)
            delete item;
        return true;
    }

    Node* First = nullptr;
    Node* Last = nullptr;
    int ItemCount = 0;
    int CachedIndex = -1;
    Node* CachedNode = nullptr;
    ListObserver<T>* Observer = nullptr;
};

template <class T>
class FastLinkedList
{
public:
    // A capacity below 1 is taken as 1, so that doubling always makes room.
    explicit FastLinkedList(int initialCapacity)
    {
        const int wanted = initialCapacity < 1 ? 1 : initialCapacity;
        Items = new (std::nothrow) T*[wanted]();
        SlotCount = Items ? wanted : 0;
    }
    ~FastLinkedList() { delete[] Items; }
    FastLinkedList(const FastLinkedList&) = delete;
    FastLinkedList& operator=(const FastLinkedList&) = delete;

    // Doubles the array, keeping the slots in order; false when it cannot be
    // allocated (the list unchanged).
    bool Grow()
    {
        if (SlotCount > INT_MAX / 2)
            return false;
        const int wanted = SlotCount < 1 ? 1 : SlotCount * 2;
        T** grown = new (std::nothrow) T*[wanted]();
        if (!grown)
            return false;
        if (ItemCount > 0)
            std::memcpy(grown, Items, sizeof(T*) * static_cast<size_t>(ItemCount));
        delete[] Items;
        Items = grown;
        SlotCount = wanted;
        return true;
    }

    // 1, or 0 when the list was full and could not grow (the item is not stored).
    int Add(T* item)
    {
        if (ItemCount >= SlotCount && !Grow())
            return 0;
        Items[ItemCount++] = item;
        return 1;
    }

    // Inserts before the index (0 to count); false for another index or when
    // the list was full and could not grow.
    bool Insert(int index, T* item)
    {
        if (index < 0 || index > ItemCount)
            return false;
        if (ItemCount >= SlotCount && !Grow())
            return false;
        ++Revisions;
        for (int i = ItemCount; i > index; --i)
            Items[i] = Items[i - 1];
        Items[index] = item;
        ++ItemCount;
        return true;
    }

    T* Get(int index) const
    {
        if (index < 0 || index >= ItemCount)
            return nullptr;
        return Items[index];
    }

    bool Set(int index, T* item, bool deleteOld)
    {
        if (index < 0 || index >= ItemCount)
            return false;
        ++Revisions;
        if (deleteOld && Items[index] && Items[index] != item)
            delete Items[index];
        Items[index] = item;
        return true;
    }

    // Nulls the slot without freeing its item; the count stays.
    bool Forget(int index)
    {
        if (index < 0 || index >= ItemCount)
            return false;
        ++Revisions;
        Items[index] = nullptr;
        return true;
    }

    // Never frees the item. With the shift flag the later items move down and
    // the count drops; without it the slot becomes null.
    bool Remove(int index, bool shift)
    {
        if (index < 0 || index >= ItemCount)
            return false;
        ++Revisions;
        if (shift) {
            for (int i = index; i < ItemCount - 1; ++i)
                Items[i] = Items[i + 1];
            Items[--ItemCount] = nullptr;
        } else {
            Items[index] = nullptr;
        }
        return true;
    }

    // Frees the item, then removes its slot as Remove does.
    bool Delete(int index, bool shift)
    {
        if (index < 0 || index >= ItemCount)
            return false;
        ++Revisions;
        T* item = Items[index];
        Items[index] = nullptr;
        delete item;
        return Remove(index, shift);
    }

    // Frees every item the predicate picks, in list order, and closes the
    // gaps in one pass: the kept items keep their order. Each item is freed
    // as Delete frees it (its slot nulled first). The number freed.
    template <class Pick>
    int DeleteWhere(Pick pick)
    {
        ++Revisions;
        int kept = 0;
        const int count = ItemCount;
        for (int i = 0; i < count; ++i) {
            T* item = Items[i];
            if (pick(static_cast<const T*>(item))) {
                Items[i] = nullptr;
                delete item;
            } else {
                Items[i] = nullptr;
                Items[kept++] = item;
            }
        }
        ItemCount = kept;
        return count - kept;
    }

    // Count 0; the array is kept for reuse and nothing is freed.
    void Clear()
    {
        ++Revisions;
        for (int i = 0; i < ItemCount; ++i)
            Items[i] = nullptr;
        ItemCount = 0;
    }

    void DeleteAll()
    {
        ++Revisions;
        for (int i = 0; i < ItemCount; ++i) {
            T* item = Items[i];
            Items[i] = nullptr;
            delete item;
        }
        ItemCount = 0;
    }

    int Count() const { return ItemCount; }
    int Capacity() const { return SlotCount; }
    // Grows with every change but an append.
    unsigned long long Revision() const { return Revisions; }

private:
    int ItemCount = 0;
    int SlotCount = 0;
    T** Items = nullptr;
    unsigned long long Revisions = 0;
};
