#include "editor_fixture.h"

#include "default_lang.h"

void EditorFixture::fillTexts(AppState &s) {
    Fill_Default_Lang(s.SL_Lang, s.Lang_Count);
}
