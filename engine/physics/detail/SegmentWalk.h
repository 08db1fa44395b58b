#pragma once
// Internal: the walk of broadphase trees along a segment, nearer boxes first, that stops going
// down past the caller's bound as it shrinks. The library's own walk keeps the whole length and
// no order, so that even a ray that wants only its nearest hit, or its nearest few, visits every
// box the segment crosses in both trees of the broadphase.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine::detail {

class SegmentVisitor {
public:
    // The fraction along the segment past which nothing more is wanted; it may shrink during
    // the walk, and at zero the walk ends.
    btScalar bound = 1;
    virtual void Visit(const btDbvtNode* leaf) = 0;

protected:
    ~SegmentVisitor() = default;
};

// Every leaf of the `count` trees whose box the segment from `from` to `to` meets at a fraction
// no more than the visitor's bound, as the bound stands when the leaf comes up.
void WalkSegment(const btDbvt* const* trees, int count, const btVector3& from, const btVector3& to,
                 SegmentVisitor& visitor);

// Every leaf of `tree` whose box meets `box`, depth first with the second child taken first, as
// the library's own walks of a box take them; `stack` is the caller's, kept between walks.
template <typename Leaf>
void ForEachLeafIn(const btDbvt& tree, const btDbvtVolume& box, std::vector<const btDbvtNode*>& stack,
                   Leaf&& leaf) {
    if (!tree.m_root) return;
    stack.clear();
    stack.push_back(tree.m_root);
    do {
        const btDbvtNode* n = stack.back();
        stack.pop_back();
        if (!Intersect(n->volume, box)) continue;
        if (n->isinternal()) {
            stack.push_back(n->childs[0]);
            stack.push_back(n->childs[1]);
        } else {
            leaf(n);
        }
    } while (!stack.empty());
}

// The changes to a tree's leaves, for lists of the leaves within a box kept between walks. A leaf
// put in or taken out leaves the walk order of the others as it was (the library splices a new
// leaf in beside a node, and a leaf's sibling into their parent's place), so a list whose box the
// changed leaf misses still holds as it stands; a tree reshaped (rebuilt, reordered) holds none.
class TreeChanges {
public:
    // The count of changes so far.
    uint64_t Count() const { return count_; }
    // A leaf with this box put in or about to be taken out.
    void Leaf(const btDbvtVolume& box);
    // Leaves moved about in the tree.
    void Reshaped();
    // Calls `fn` with the box of each leaf changed after the first `since` changes, oldest first;
    // false, calling it for none, when the tree was reshaped since or those boxes are not all kept.
    template <typename Fn>
    bool ForEachSince(uint64_t since, Fn&& fn) const {
        if (since >= count_) return true;
        if (reshapedAt_ > since || count_ - since > kKept) return false;
        for (uint64_t n = since + 1; n <= count_; ++n) fn(boxes_[n % kKept]);
        return true;
    }
    // Whether a change after the first `since` may have touched `box`.
    bool Touched(uint64_t since, const btDbvtVolume& box) const;

private:
    static constexpr uint64_t kKept = 64;
    btDbvtVolume boxes_[kKept];
    uint64_t count_ = 0, reshapedAt_ = 0;
};

// The leaves of a tree that changes rarely (the broadphase's tree of objects at rest), listed per
// block of space the first time a short segment there asks: most rays are a few metres long and
// meet a handful of the leaves around them, which a walk from the root reaches through dozens of
// scattered inner nodes. A change to a leaf drops the lists of the blocks it touches.
class BlockLeaves {
public:
    static constexpr btScalar kCell = 4;  // a block spans two cells along each axis

    // The leaves of `tree` whose box the segment enters within the visitor's bound, as the bound
    // stands when each comes up, in order of entry: the leaves a WalkSegment over the tree alone
    // meets. False, meeting nothing, when no block holds the whole segment. `changes` tells every
    // change to the tree's leaves.
    bool Walk(const btDbvt& tree, const TreeChanges& changes, const btVector3& from, const btVector3& to,
              SegmentVisitor& visitor);

    // Every leaf of `tree` listed for the block that holds the box from `lo` to `hi` (those whose
    // box meets the block's, a superset of those that meet the box), in the order ForEachLeafIn
    // meets them, as `fn(volume, leaf)`; false, meeting none, when no block holds the box. `fn`
    // must start no query of these lists.
    template <typename Fn>
    bool ForEachNear(const btDbvt& tree, const TreeChanges& changes, const btVector3& lo, const btVector3& hi,
                     Fn&& fn) {
        const Span* found = Find(tree, changes, lo, hi);
        if (!found) return false;
        for (uint32_t i = found->begin; i < found->end; ++i) fn(entries_[i].volume, entries_[i].leaf);
        return true;
    }

    size_t BlockCount() const { return blocks_.size(); }

private:
    struct Entry {
        btDbvtVolume volume;
        const btDbvtNode* leaf;
    };
    struct Span {
        uint32_t begin, end;
    };
    // The list of the block that holds the box from `lo` to `hi`, made if need be; null when none
    // holds it.
    const Span* Find(const btDbvt& tree, const TreeChanges& changes, const btVector3& lo, const btVector3& hi);
    const Span& Fill(const btDbvt& tree, uint64_t key, const btVector3& corner);
    void Clear();
    // Drops the lists of the blocks whose leaves a leaf with this box may be among.
    void Forget(const btDbvtVolume& box);

    std::unordered_map<uint64_t, Span> blocks_;
    std::vector<Entry> entries_;
    std::vector<const btDbvtNode*> stack_;
    const btDbvt* tree_ = nullptr;
    uint64_t version_ = 0;
};

}  // namespace engine::detail
