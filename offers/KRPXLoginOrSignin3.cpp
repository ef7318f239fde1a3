/*
 * Creates the pop-up; the base class handles its button presses.
 */
#include "offers/KRPXLoginOrSignin3.h"

KRPXLoginOrSignin3* KRPXLoginOrSignin3::create() { return eng::makeAutoreleased<KRPXLoginOrSignin3>(); }
