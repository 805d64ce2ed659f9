#pragma once

#include <cstring>
#include <type_traits>

// A value derived from an effect's settings, recomputed only when the settings change: the same
// value as computing it every block, without paying for the maths (exp, pow, tanh) block after block.
// Settings compare by their bytes (a NaN equals itself); padding bytes would only cost needless
// recomputations, and the settings cached here are plain floats without any.
template <typename Settings, typename Value>
class SettingsCache
{
public:
    static_assert (std::is_trivially_copyable_v<Settings>);

    template <typename Compute>
    const Value& get (const Settings& settings, Compute&& compute)
    {
        if (! valid || std::memcmp (&settings, &lastSettings, sizeof (Settings)) != 0)
        {
            value = compute (settings);
            lastSettings = settings;
            valid = true;
        }
        return value;
    }

    void invalidate() noexcept { valid = false; }

private:
    Settings lastSettings {};
    Value value {};
    bool valid = false;
};
