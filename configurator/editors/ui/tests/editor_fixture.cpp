#include "editors/ui/tests/editor_fixture.h"

#include "lang/default_lang.h"

void EditorFixture::fillTexts(AppState &s) {
    Fill_Default_Lang(s.SL_Lang, s.Lang_Count);
}
