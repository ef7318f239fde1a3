#pragma once
// How a layout-built layer claims a starting touch.
enum TovaSwallow {
    SwallowAll = 0,       // always, while visible; nothing reaches the layers below
    SwallowOnHit = 1,     // on a button or the panel rectangle; swallowed
    SwallowOnButton = 2,  // on a button only; swallowed
    PassThrough = 3,      // on a button or the panel rectangle; also reaches the layers below
};
