* 1N4148 small-signal diode, the vendors' published model (Fairchild, onsemi)
.model 1N4148 D(Is=2.52n Rs=.568 N=1.752 Cjo=4p M=.4 Tt=20n Bv=100 Ibv=100u)
