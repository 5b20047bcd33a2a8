#pragma once
// The menu's step at each mode choice: the first choice of a menu visit after the pop-up's ad
// is ready opens the pop-up; later choices in the same visit do not. MainMenu keeps
// IsPopUpAdShown (false when the menu scene is created) and calls this for every mode code.
class CPPopUpAd;

void ShowPopUpAdOnModeChoice(CPPopUpAd* cppopUpAd, bool& IsPopUpAdShown);
