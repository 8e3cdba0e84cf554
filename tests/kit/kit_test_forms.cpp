/*
 * Builds the form set holding only the generated KitTest window.
 */
#include "kit_fixture.h"
#include "ui_KitTest.h"

WindowForms kit_test_forms()
{
    WindowForms forms;
    forms.add_window("KitTest", form_setup<Ui::KitTest>());
    return forms;
}
