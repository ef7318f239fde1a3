/*
 * Creates the card; the base class handles its button presses.
 */
#include "offers/KRPXLoginOrSignin2.h"

KRPXLoginOrSignin2* KRPXLoginOrSignin2::create() { return eng::makeAutoreleased<KRPXLoginOrSignin2>(); }
