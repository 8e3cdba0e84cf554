#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

// The views a kit has handed out, one per control name, made at the first lookup and kept for
// the kit's life so a page may hold on to them. Lookups may come from any thread.
template <typename View> class NamedViews
{
public:
    template <typename Make> View& get(const std::string& name, Make&& make)
    {
        const std::lock_guard lock(mutex_);
        std::unique_ptr<View>& view = views_[name];
        if (!view) {
            view = make();
        }
        return *view;
    }

private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<View>> views_;
};
