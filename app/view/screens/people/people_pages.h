#pragma once

namespace mezalo {

struct Services;

// The people pages: the people list ("/users?page=").
void registerPeoplePages(const Services& services);

}  // namespace mezalo
