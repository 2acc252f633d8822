/*
 * Fills the given state's texts by handing it to `fillDefaultTexts`.
 */
#include "editors/ui/tests/editor_fixture.h"

#include "lang/default_lang.h"

void EditorFixture::fillTexts(AppState &s) {
    fillDefaultTexts(s);
}
