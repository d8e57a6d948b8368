// Values the old pay generation makes once per literal column name and finds again by the literal's
// address, without a hash lookup per value.
#pragma once

#include <unordered_map>

namespace qv::oldpay {

// A run names the same columns in the same order for every employee: each entry remembers the
// literal asked for after it last time, so the next lookup is one comparison of addresses, and the
// map is searched only where the order differs from the last time (the first employee, a branch
// taken for one employee and not another). The entries never move (node-based map), so the links
// between them stay valid as entries are added.
template <typename Value>
class LiteralChain {
public:
    // The value of `name`, made by make(name) the first time the literal is asked for.
    template <typename Make>
    Value& get(const char* name, Make&& make)
    {
        if (last_ && last_->nextName == name) {
            last_ = last_->next;
            return last_->value;
        }
        auto [it, fresh] = entries_.try_emplace(name);
        Entry& e = it->second;
        if (fresh)
            e.value = make(name);
        if (last_) {
            last_->nextName = name;
            last_->next = &e;
        }
        last_ = &e;
        return e.value;
    }

private:
    struct Entry {
        Value value{};
        const char* nextName = nullptr;
        Entry* next = nullptr;
    };
    std::unordered_map<const char*, Entry> entries_;
    Entry* last_ = nullptr;
};

} // namespace qv::oldpay
