// Callbacks added in code, safe to add and remove from inside one of them while they run.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace pf {

// Callbacks in the order added, each with an id that removes it. Copyable: a copy holds the
// same listeners (the functions are copied, so they share whatever they captured).
template <class... Args>
class ListenerList {
  public:
    using Fn = std::function<void(Args...)>;

    ListenerList() = default;  // empty
    // A copy holds the listeners as they stand once any run under way has settled.
    ListenerList(const ListenerList& other) : nextId_(other.nextId_) {
        for (const Item& i : other.items_)
            if (i.id != 0) items_.push_back(i);
        items_.insert(items_.end(), other.added_.begin(), other.added_.end());
    }
    // Replaces this list's listeners with a copy of the other's; safe during a run of this one.
    ListenerList& operator=(const ListenerList& other) {
        if (this != &other) {
            ListenerList copy(other);
            clear();
            // Keeps a run of this list under way safe: the copy's entries arrive as additions.
            for (Item& i : copy.items_) (running_ ? added_ : items_).push_back(std::move(i));
            nextId_ = std::max(nextId_, copy.nextId_);
        }
        return *this;
    }

    // Returns the id that removes it. One added while the list runs is first called next time.
    int add(Fn f) {
        int id = nextId_++;
        (running_ ? added_ : items_).push_back({id, std::move(f)});
        return id;
    }
    // Never called again, even later in a run under way; unknown ids are ignored.
    void remove(int id) {
        auto same = [id](const Item& i) { return i.id == id; };
        added_.erase(std::remove_if(added_.begin(), added_.end(), same), added_.end());
        if (!running_) {
            items_.erase(std::remove_if(items_.begin(), items_.end(), same), items_.end());
            return;
        }
        // The one running may be this one: keep its storage until the run is over.
        for (Item& i : items_)
            if (i.id == id) i.id = 0, removed_ = true;
    }
    // Removes every listener, as remove does each one.
    void clear() {
        added_.clear();
        if (!running_) {
            items_.clear();
            return;
        }
        for (Item& i : items_) i.id = 0;
        removed_ = !items_.empty();
    }
    // Listeners the next run calls: ones added during a run count, removed ones do not.
    size_t size() const {
        size_t n = added_.size();
        for (const Item& i : items_) n += i.id != 0;
        return n;
    }
    // Each listener present when the run began and not removed since, in the order added.
    // Runs may nest (a listener that raises the same event); changes settle after the outer one.
    void call(Args... args) {
        struct Guard {
            ListenerList& list;
            ~Guard() {
                if (--list.running_ == 0) list.settle();
            }
        } guard{*this};
        ++running_;
        const size_t n = items_.size();
        for (size_t i = 0; i < n; ++i)
            if (items_[i].id != 0) items_[i].fn(args...);
    }

  private:
    struct Item {
        int id;  // 0 once removed during a run
        Fn fn;
    };
    void settle() {
        if (removed_)
            items_.erase(std::remove_if(items_.begin(), items_.end(),
                                        [](const Item& i) { return i.id == 0; }),
                         items_.end());
        removed_ = false;
        for (Item& i : added_) items_.push_back(std::move(i));
        added_.clear();
    }

    // items_ neither grows nor shrinks while running_ > 0, so a listener's own storage stays put.
    std::vector<Item> items_, added_;
    int running_ = 0;
    int nextId_ = 1;
    bool removed_ = false;
};

}  // namespace pf
