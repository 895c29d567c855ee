extern "C" int not_the_tv_check() { return 1; }
