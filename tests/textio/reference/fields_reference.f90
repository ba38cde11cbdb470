! Reference for the text field tests: gfortran's own formatted and
! list-directed I/O. Reads one request per line on standard input and
! writes one answer line per request on standard output.
!
!   I3 <decimal integer>                 -> [i3 field]
!   F9.2, F10.3, F11.4 <8 hex digits>    -> [field] of the single real with these bits
!   F15.0, D10.3 <16 hex digits>         -> [f15.0] or [f10.3] of the double real with these bits
!   L4 <8 hex digits>                    -> [the 16 columns of the list-directed single real]
!   L8 <16 hex digits>                   -> [the 25 columns of the list-directed double real]
!   R10 <10 characters>                  -> OK <hex bits> | ERR <message>     (f10.0 read)
!   RL <text>                            -> OK <hex bits> <hex bits> | ERR <message>
!                                           (list-directed read of two single reals that
!                                            hold -777 and -888 before the read)
program fields_reference
  implicit none
  character(len=512) :: line, payload
  character(len=64) :: buf
  character(len=256) :: msg
  character(len=8) :: tag
  integer :: ios, sp, i
  integer(4) :: bits4
  integer(8) :: bits8
  real(4) :: x, y
  real(8) :: z

  do
    read(*, '(a)', iostat=ios) line
    if (ios /= 0) exit
    sp = index(line, ' ')
    tag = line(1:sp-1)
    payload = line(sp+1:)
    select case (tag)
    case ('I3')
      read(payload, *) i
      write(buf, '(i3)') i
      call put(buf(1:3))
    case ('F9.2')
      call single(x)
      write(buf, '(f9.2)') x
      call put(buf(1:9))
    case ('F10.3')
      call single(x)
      write(buf, '(f10.3)') x
      call put(buf(1:10))
    case ('F11.4')
      call single(x)
      write(buf, '(f11.4)') x
      call put(buf(1:11))
    case ('F15.0')
      call double(z)
      write(buf, '(f15.0)') z
      call put(buf(1:15))
    case ('D10.3')
      call double(z)
      write(buf, '(f10.3)') z
      call put(buf(1:10))
    case ('L4')
      call single(x)
      write(buf, *) x
      call put(buf(2:17))
    case ('L8')
      call double(z)
      write(buf, *) z
      call put(buf(2:26))
    case ('R10')
      x = -777.0
      read(payload(1:10), '(f10.0)', iostat=ios, iomsg=msg) x
      if (ios /= 0) then
        write(*, '(2a)') 'ERR ', trim(msg)
      else
        write(*, '(a,z8.8)') 'OK ', transfer(x, bits4)
      end if
    case ('RL')
      x = -777.0
      y = -888.0
      read(payload, *, iostat=ios, iomsg=msg) x, y
      if (ios /= 0) then
        write(*, '(2a)') 'ERR ', trim(msg)
      else
        write(*, '(a,z8.8,1x,z8.8)') 'OK ', transfer(x, bits4), transfer(y, bits4)
      end if
    case default
      write(*, '(2a)') 'UNKNOWN ', trim(tag)
    end select
  end do

contains

  subroutine single(v)
    real(4), intent(out) :: v
    read(payload, '(z8)') bits4
    v = transfer(bits4, v)
  end subroutine single

  subroutine double(v)
    real(8), intent(out) :: v
    read(payload, '(z16)') bits8
    v = transfer(bits8, v)
  end subroutine double

  subroutine put(field)
    character(len=*), intent(in) :: field
    write(*, '(3a)') '[', field, ']'
  end subroutine put

end program fields_reference
