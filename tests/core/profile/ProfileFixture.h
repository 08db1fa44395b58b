#pragma once
// A fresh preference store per test, and the stored text of a logical key.
#include "tests/engine/prefs/PrefsFixture.h"

#include "core/BaseProfile.h"

#include <string>

namespace core::test {

class ProfileFixture : public engine::test::PrefsFixture {
protected:
    static std::string Stored(const std::string& key) {
        return engine::Prefs::GetString(BaseProfile::StoredKey(key), "<missing>");
    }
    static void PutStored(const std::string& key, const std::string& text) {
        engine::Prefs::SetString(BaseProfile::StoredKey(key), text);
    }
};

}  // namespace core::test
