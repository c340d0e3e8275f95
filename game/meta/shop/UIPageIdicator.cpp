/*
 * Sets one page object active and the others inactive; an index outside the list turns them all
 * off.
 */
#include "game/meta/shop/UIPageIdicator.h"

namespace Zel {

void UIPageIdicator::GoToPage(int index) {
  for (size_t i = 0; i < pages.size(); ++i)
    if (pages[i]) pages[i]->SetActive(static_cast<int>(i) == index);
}

}  // namespace Zel
